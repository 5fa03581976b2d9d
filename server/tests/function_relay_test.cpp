/*
 * Exercises the /functions/v1 relay by comparing each refused request with the exact status, body
 * and headers the client must see. Refusals come in two layers: the relay itself answers 401 or
 * 405 in plain text and marks them with an x-relay-error header, while an unknown function and the
 * functions' own input checks answer in JSON, the input checks with status 200 and an error field.
 * A suite-wide service and account are shared by the case-table and preflight tests. The failure
 * test uses its own service because it drops a table to force an uncaught error, then checks the
 * plain 500 answer and that the service keeps serving.
 */
#include <gtest/gtest.h>

#include "server/src/app/data_dir.h"
#include "server/src/auth/jwt.h"
#include "server/src/db/connection.h"
#include "server/src/util/time_text.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// The exact allow-headers value every relay answer must carry, including refusals, preflights and
// internal errors, whatever headers the request asked for.
constexpr const char* kFunctionHeaders = "authorization, x-client-info, apikey, content-type";

// Shares one service and one signed-up account across all tests in the suite, so tests using it
// must not depend on state another test changes.
class FunctionRelay : public ::testing::Test {
  protected:
    // Runs once before the suite; the service lives on the heap because gtest calls these static
    // hooks with no fixture instance.
    static void SetUpTestSuite() {
        s = new LocalService();
        alice = s->sign_up("alice@example.com");
    }
    static void TearDownTestSuite() { delete s; }

    static LocalService* s;
    static Account alice;
};
LocalService* FunctionRelay::s = nullptr;
Account FunctionRelay::alice;

// Each case sends one request and fixes which layer must refuse it, the expected status, and the
// whole expected body.
TEST_F(FunctionRelay, AnswersEachRefusalAtItsLevel) {
    struct Case {
        const char* name;
        std::string method;
        std::string function;
        Headers headers;
        std::string body;
        int status;
        bool relay_error;
        std::string answer;  // whole plain-text body, or the JSON body's text
    };
    const auto signed_in = s->as(alice);
    const Headers key_only{{"apikey", s->anon_key()}};
    auto with_auth = [&](const std::string& value) {
        return Headers{{"apikey", s->anon_key()}, {"Authorization", value}};
    };
    // A well-formed token for the same account, but signed with a 64-character secret that is not
    // the service's, so only signature checking can reject it.
    const auto forged =
        "Bearer " +
        auth::Jwt(std::string(64, 'f')).sign({{"role", "authenticated"}, {"sub", alice.id}});
    // Signed with the service's real secret, so only the expiry, 10 seconds in the past, can make
    // it invalid.
    const auto expired =
        "Bearer " +
        s->mint({{"role", "authenticated"}, {"sub", alice.id}, {"exp", now_seconds() - 10}});
    const std::string wallet = R"({"walletType":"bitcoin"})";
    const std::vector<Case> cases{
        {"no token", "POST", "generate-wallet", key_only, wallet, 401, true,
         "Missing authorization header"},
        {"not a bearer token", "POST", "generate-wallet", with_auth("Basic YTpi"), wallet, 401,
         true, "Invalid JWT"},
        {"garbage token", "POST", "generate-wallet", with_auth("Bearer abc.def.ghi"), wallet, 401,
         true, "Invalid JWT"},
        {"forged token", "POST", "generate-wallet", with_auth(forged), wallet, 401, true,
         "Invalid JWT"},
        {"expired token", "POST", "generate-wallet", with_auth(expired), wallet, 401, true,
         "Invalid JWT"},
        {"unknown function", "POST", "mint-coins", signed_in, wallet, 404, false,
         R"({"code":"NOT_FOUND","message":"Requested function was not found"})"},
        {"wrong method", "GET", "fetch-btc-data", signed_in, "", 405, true, "Method not allowed"},
        {"wrong method with a body", "PUT", "generate-wallet", signed_in, wallet, 405, true,
         "Method not allowed"},
        {"body not JSON", "POST", "generate-wallet", signed_in, "walletType=bitcoin", 200, false,
         R"({"error":"The request body must be a JSON object"})"},
        {"body a JSON list", "POST", "send-btc-transaction", signed_in, "[1,2]", 200, false,
         R"({"error":"The request body must be a JSON object"})"},
        {"empty body", "POST", "fetch-eth-data", signed_in, "", 200, false,
         R"({"error":"The request body must be a JSON object"})"},
        {"field missing", "POST", "generate-wallet", signed_in, "{}", 200, false,
         R"({"error":"walletType is required"})"},
        {"field of the wrong type", "POST", "fetch-btc-data", signed_in, R"({"address":7})", 200,
         false, R"({"error":"address must be text"})"},
        {"unknown wallet type", "POST", "generate-wallet", signed_in,
         R"({"walletType":"dogecoin"})", 200, false,
         R"({"error":"walletType must be \"bitcoin\" or \"ethereum\""})"},
        {"anon key where an account is needed", "POST", "generate-wallet", s->anon(), wallet, 200,
         false, R"({"error":"You must be signed in"})"},
        {"service key where an account is needed", "POST", "send-eth-transaction",
         s->service_role(), "{}", 200, false, R"({"error":"You must be signed in"})"},
    };
    // Relay refusals compare the plain body byte for byte and require an sb-error-code header;
    // function answers compare as parsed JSON, so key order and spacing do not matter.
    for (const auto& c : cases) {
        const auto answer = s->send(c.method, "/functions/v1/" + c.function, c.headers, c.body);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.header("x-relay-error"), c.relay_error ? "true" : "") << c.name;
        if (c.relay_error) {
            EXPECT_EQ(answer.body, c.answer) << c.name;
            EXPECT_TRUE(answer.header("content-type").starts_with("text/plain")) << c.name;
            EXPECT_FALSE(answer.header("sb-error-code").empty()) << c.name;
        } else {
            EXPECT_EQ(answer.json(), nlohmann::json::parse(c.answer))
                << c.name << ": " << answer.body;
        }
        // CORS headers are required on every answer, refusals included, or a browser page could
        // not read the error.
        EXPECT_EQ(answer.header("access-control-allow-origin"), "*") << c.name;
        EXPECT_EQ(answer.header("access-control-allow-headers"), kFunctionHeaders) << c.name;
    }
}

// Shows that the API-key check happens before the relay: a valid bearer token without an apikey
// header gets the gateway's JSON refusal, not a relay one.
TEST_F(FunctionRelay, GatewayStillWantsTheApiKeyAndPreflightNeedsNothing) {
    const auto no_key =
        s->function("generate-wallet", {{"Authorization", "Bearer " + alice.access_token}}, "{}");
    EXPECT_EQ(no_key.status, 401);
    EXPECT_EQ(no_key.json()["message"], "No API key found in request");

    // The requested headers are listed in a different order from kFunctionHeaders; the answer must
    // still be the fixed list, not an echo of the request.
    const auto preflight = s->send(
        "OPTIONS", "/functions/v1/send-btc-transaction",
        {{"Origin", "http://tolvane.localhost"},
         {"Access-Control-Request-Method", "POST"},
         {"Access-Control-Request-Headers", "authorization, content-type, apikey, x-client-info"}});
    EXPECT_EQ(preflight.status, 200);
    EXPECT_EQ(preflight.body, "ok");
    EXPECT_EQ(preflight.header("access-control-allow-origin"), "*");
    EXPECT_EQ(preflight.header("access-control-allow-headers"), kFunctionHeaders);
}

TEST(FunctionRelayFailure, AnUncaughtFailureIsAPlainInternalServerError) {
    LocalService s;
    const auto alice = s.sign_up("alice@example.com");
    {
        // A damaged database: the ledger table is gone underneath the running service.
        db::Connection c(data_dir::database_file(s.data()));
        c.execute("DROP TABLE ledger_balances");
    }
    // The lookup reaches the dropped table, so this request fails with an error the function does
    // not handle.
    const auto answer = s.function("fetch-btc-data", s.as(alice),
                                   R"({"address":"bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt080"})");
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body, "Internal Server Error");
    EXPECT_TRUE(answer.header("content-type").starts_with("text/plain"));
    // An internal error carries no relay marker but still carries the CORS allow-headers.
    EXPECT_EQ(answer.header("x-relay-error"), "");
    EXPECT_EQ(answer.header("access-control-allow-headers"), kFunctionHeaders);
    // The service keeps answering.
    EXPECT_EQ(s.function("generate-wallet", s.as(alice), R"({"walletType":"ethereum"})").status,
              200);
}

}  // namespace
}  // namespace tolvane::server::testing
