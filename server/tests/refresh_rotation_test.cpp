/*
 * Tests refresh-token rotation on the auth token endpoint. Each refresh issues a new single-use
 * token. Replaying an old token inside the reuse interval returns the current token of that chain,
 * while replaying it after the interval revokes the whole chain and its access tokens but leaves
 * other sessions alone. Unknown and logged-out tokens are reported as not found, and neither
 * tokens nor passwords appear in clear in the database files. Each test builds its own
 * LocalService, so no session state carries between tests. The refresh helper posts the token with
 * the anon headers plus the dated API-version header.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// Added to every refresh request made through refresh().
const Headers kDated{{"X-Supabase-Api-Version", "2024-01-01"}};

HttpAnswer refresh(LocalService& service, const std::string& token) {
    auto headers = service.anon();
    headers.insert(kDated.begin(), kDated.end());
    return service.post("/auth/v1/token?grant_type=refresh_token", headers,
                        nlohmann::json{{"refresh_token", token}}.dump());
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

TEST(RefreshRotation, IssuesANewSingleUseTokenEachTime) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    const auto first = refresh(service, alice.refresh_token);
    ASSERT_EQ(first.status, 200);
    const auto next = first.json()["refresh_token"].get<std::string>();
    // Rotated tokens have a fixed shape of exactly 12 lowercase letters or digits.
    EXPECT_TRUE(std::regex_match(next, std::regex("[a-z0-9]{12}")));
    EXPECT_NE(next, alice.refresh_token);
    EXPECT_EQ(first.json()["user"]["id"], alice.id);
    // The newly issued token must itself be accepted.
    EXPECT_EQ(refresh(service, next).status, 200);
}

TEST(RefreshRotation, ReuseWithinTheIntervalAnswersTheCurrentToken) {
    LocalService service;  // default interval: 10 s
    const auto alice = service.sign_up("alice@example.com");
    // The tokens form a chain alice.refresh_token → b → c, with c the current one.
    const auto b = refresh(service, alice.refresh_token).json()["refresh_token"].get<std::string>();
    const auto c = refresh(service, b).json()["refresh_token"].get<std::string>();

    // A client that lost both answers retries with its oldest token and catches up.
    const auto retry = refresh(service, alice.refresh_token);
    ASSERT_EQ(retry.status, 200);
    // The replay is answered with c, the current end of the chain, rather than with an error or a
    // further new token.
    EXPECT_EQ(retry.json()["refresh_token"], c);
    // After the catch-up answer, c still works.
    EXPECT_EQ(refresh(service, c).status, 200);
}

TEST(RefreshRotation, ReuseAfterTheIntervalRevokesTheWholeFamily) {
    // With a reuse interval of 0 seconds, any replay of a spent token falls after the interval.
    LocalService service({"--refresh-reuse-seconds", "0"});
    const auto alice = service.sign_up("alice@example.com");
    const auto rotated = refresh(service, alice.refresh_token).json();
    const auto current = rotated["refresh_token"].get<std::string>();
    // Signing in again starts a second, independent session for the same user.
    const auto other = service.sign_in("alice@example.com", alice.password).json();

    const auto reuse = refresh(service, alice.refresh_token);
    EXPECT_EQ(reuse.status, 400);
    EXPECT_EQ(reuse.json(), (nlohmann::json{{"code", "refresh_token_already_used"},
                                            {"message", "Invalid Refresh Token: Already Used"}}));
    // The error code is sent both in the JSON body and in this header.
    EXPECT_EQ(reuse.header("x-sb-error-code"), "refresh_token_already_used");

    // The stolen family is dead: its current token and its access tokens no longer work…
    EXPECT_EQ(refresh(service, current).status, 400);
    // The access token issued by the revoked rotation is refused with 403 on the user endpoint.
    EXPECT_EQ(service.get("/auth/v1/user", {{"apikey", service.anon_key()},
                                            {"Authorization", "Bearer " + rotated["access_token"].get<std::string>()}})
                  .status,
              403);
    // …while the user's other session is untouched.
    EXPECT_EQ(refresh(service, other["refresh_token"]).status, 200);
}

TEST(RefreshRotation, UnknownAndLoggedOutTokensAreNotFound) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    // This value has the right shape, 12 lowercase characters, but was never issued.
    auto answer = refresh(service, "aaaaaaaaaaaa");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json()["code"], "refresh_token_not_found");
    EXPECT_EQ(answer.json()["message"], "Invalid Refresh Token: Refresh Token Not Found");

    // After logout the session's refresh token counts as not found, not as already used.
    ASSERT_EQ(service.post("/auth/v1/logout", service.as(alice), "").status, 204);
    EXPECT_EQ(refresh(service, alice.refresh_token).json()["code"], "refresh_token_not_found");
}

TEST(RefreshRotation, TokensAndPasswordsNeverReachTheDatabaseInClear) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com", "plain-text-password");
    const auto next = refresh(service, alice.refresh_token).json()["refresh_token"].get<std::string>();
    ASSERT_EQ(service.stop(), 0);  // folds the write-ahead log into the database file
    std::string stored;
    for (const auto& entry : std::filesystem::directory_iterator(service.data())) {
        // The prefix match takes the main database file and any side files that share its name.
        if (entry.path().filename().string().starts_with("tolvane.db")) stored += file_bytes(entry.path());
    }
    ASSERT_NE(stored.find("alice@example.com"), std::string::npos);  // the scan sees the data
    // The secrets checked are the original refresh token, the rotated one and the password given
    // at sign-up.
    for (const auto& secret : {alice.refresh_token, next, std::string("plain-text-password")}) {
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace tolvane::server::testing
