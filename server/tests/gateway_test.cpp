/*
 * Checks the API-key gate and the CORS handling that sit in front of every route. Each test gets a
 * fresh service through the fixture member, because gtest builds a new fixture object per test. A
 * request must carry the anon or service-role key, as the apikey header or a query parameter;
 * anything else, including a valid user access token, is refused with JSON. Preflight requests
 * pass without a key, and the gate also turns away unknown paths and methods.
 */
#include <gtest/gtest.h>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// Unlike the function relay suite, this fixture holds the service as a non-static member, so
// nothing carries over between tests.
class Gateway : public ::testing::Test {
protected:
    LocalService service;
};

TEST_F(Gateway, RefusesRequestsWithoutAKey) {
    for (const auto* target : {"/rest/v1/transactions", "/auth/v1/user"}) {
        // Empty headers, so neither an apikey header nor an Authorization header is sent.
        const auto answer = service.get(target, {});
        EXPECT_EQ(answer.status, 401) << target;
        EXPECT_EQ(answer.json(), (nlohmann::json{{"message", "No API key found in request"},
                                                 {"hint", "No `apikey` request header or url param was found."}}));
        EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
    }
}

TEST_F(Gateway, RefusesAWrongKeyEvenWhenItIsAValidToken) {
    auto altered = service.anon_key();
    // Swaps the last character between A and B so the key always differs from the real one in
    // exactly one character, whatever that character was.
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    const auto alice = service.sign_up("alice@example.com");
    // The access token is a genuine signed token, but it is not one of the two API keys, so it
    // must be refused the same way as plain nonsense.
    for (const auto& key : {std::string("nonsense"), altered, alice.access_token}) {
        const auto answer = service.get("/rest/v1/transactions", {{"apikey", key}});
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.json()["message"], "Invalid API key");
    }
}

TEST_F(Gateway, AcceptsTheKeyAsHeaderOrQueryParameter) {
    EXPECT_EQ(service.get("/rest/v1/transactions", {{"apikey", service.anon_key()}}).status, 200);
    // The key is percent-encoded because it is placed in the query string.
    const auto by_query = service.get("/rest/v1/transactions?apikey=" + url_encode(service.anon_key()), {});
    EXPECT_EQ(by_query.status, 200);
    // A fresh service with the anon key sees an empty list.
    EXPECT_EQ(by_query.body, "[]");
    EXPECT_EQ(service.get("/rest/v1/transactions", {{"apikey", service.service_role_key()}}).status, 200);
}

TEST_F(Gateway, AnswersCorsPreflightWithoutAKey) {
    const auto answer = service.send("OPTIONS", "/rest/v1/transactions",
                                     {{"Origin", "http://tolvane.localhost"},
                                      {"Access-Control-Request-Method", "POST"},
                                      {"Access-Control-Request-Headers", "apikey, authorization, x-client-info, content-profile"}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
    // Unlike the function relay, this gateway echoes the requested header list back exactly as it
    // was sent.
    EXPECT_EQ(answer.header("access-control-allow-headers"), "apikey, authorization, x-client-info, content-profile");
    EXPECT_NE(answer.header("access-control-allow-methods").find("DELETE"), std::string::npos);
    EXPECT_EQ(answer.header("access-control-max-age"), "86400");
}

TEST_F(Gateway, ExposesTheHeadersThePageReads) {
    const auto answer = service.get("/rest/v1/transactions", service.anon());
    const auto exposed = answer.header("access-control-expose-headers");
    // These header names are found as substrings of the expose-headers value, so their order and
    // any extra names do not matter.
    for (const auto* name : {"Content-Range", "x-sb-error-code", "X-Supabase-Api-Version"}) {
        EXPECT_NE(exposed.find(name), std::string::npos) << name;
    }
}

TEST_F(Gateway, UnknownPathsAndMethodsAreRefused) {
    EXPECT_EQ(service.get("/nowhere", service.anon()).status, 404);
    // A known path with an unsupported method gives 405, while an unknown path gives 404.
    EXPECT_EQ(service.send("PUT", "/auth/v1/signup", service.anon(), "{}").status, 405);
}

}  // namespace
}  // namespace tolvane::server::testing
