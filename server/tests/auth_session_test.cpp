/*
 * Runs sign-in, current-user and logout requests against a locally started service and checks
 * status codes, error codes and which sessions survive. Requests that carry the dated version
 * header get answers with code and message fields; the refresh-token request omits the header and
 * gets another error shape. Each test starts its own service, so rate limits and sessions from one
 * test do not carry into another.
 */
#include <gtest/gtest.h>

#include "server/src/util/time_text.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

const Headers kDated{{"X-Supabase-Api-Version", "2024-01-01"}};

Headers with(Headers base, const Headers& extra) {
    base.insert(extra.begin(), extra.end());
    return base;
}

// Headers for an authenticated call: the anon key as apikey, the token as a Bearer credential, and
// the dated version header.
Headers bearer(const LocalService& service, const std::string& token) {
    return with({{"apikey", service.anon_key()}, {"Authorization", "Bearer " + token}}, kDated);
}

TEST(SignIn, WrongPasswordAndUnknownEmailAreRefusedAlike) {
    LocalService service;
    service.sign_up("bob@example.com", "right-password");
    // The mixed-case spelling signs in, so e-mail matching ignores letter case. A password that
    // meets the default minimum produces no weak_password field.
    const auto ok = service.sign_in("Bob@Example.com", "right-password");
    ASSERT_EQ(ok.status, 200);
    EXPECT_TRUE(ok.json()["user"].contains("last_sign_in_at"));
    EXPECT_FALSE(ok.json().contains("weak_password"));

    // A wrong password and an unknown address must give the same status and body, so a caller
    // cannot tell which check failed.
    for (const auto& [email, password] : {std::pair{"bob@example.com", "wrong-password"},
                                          std::pair{"nobody@example.com", "right-password"}}) {
        const auto answer = service.sign_in(email, password, kDated);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.json(), (nlohmann::json{{"code", "invalid_credentials"},
                                                 {"message", "Invalid login credentials"}}));
    }
}

TEST(SignIn, RefusesMissingEmailUnknownGrantAndMissingRefreshToken) {
    LocalService service;
    auto answer = service.post("/auth/v1/token?grant_type=password", with(service.anon(), kDated),
                               R"({"password":"x"})");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json()["message"], "missing email or phone");

    // An unsupported grant type is reported under the invalid_credentials code, with the grant
    // problem given in the message.
    answer = service.post("/auth/v1/token?grant_type=magic", with(service.anon(), kDated), "{}");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json(), (nlohmann::json{{"code", "invalid_credentials"}, {"message", "unsupported_grant_type"}}));

    // Sent without the dated header, so the refusal comes back in the error/error_description
    // shape.
    answer = service.post("/auth/v1/token?grant_type=refresh_token", service.anon(), "{}");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json(), (nlohmann::json{{"error", "invalid_request"},
                                             {"error_description", "refresh_token required"}}));
}

TEST(SignIn, APasswordBelowANewerMinimumStillSignsInButIsReportedWeak) {
    LocalService service;
    service.sign_up("w@example.com", "eight888");
    // The eight-character password was accepted at sign-up. After a restart with a minimum of ten
    // it still signs in, and the answer flags it as weak.
    service.restart({"--password-min-length", "10"});
    const auto answer = service.sign_in("w@example.com", "eight888");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["weak_password"]["reasons"], nlohmann::json::array({"length"}));
    EXPECT_EQ(answer.json()["weak_password"]["message"], "Password should be at least 10 characters.");
}

TEST(SignIn, AttemptsAreLimitedPerEmailAndPerAddress) {
    LocalService service({"--sign-in-limit-per-email", "3", "--sign-in-limit-per-address", "5"});
    service.sign_up("r@example.com", "right-password");
    // Three wrong passwords use up the per-email budget of 3, so the fourth attempt gets 429 even
    // though its password is right.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(service.sign_in("r@example.com", "wrong").status, 400);
    const auto limited = service.sign_in("r@example.com", "right-password", kDated);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json()["code"], "over_request_rate_limit");
    EXPECT_EQ(limited.header("x-sb-error-code"), "over_request_rate_limit");

    // Another e-mail is still allowed until the address's own budget (5) is spent.
    EXPECT_EQ(service.sign_in("other@example.com", "x").status, 400);
    // Counting per address: three wrong attempts, the limited attempt and other@ make five, so
    // this sixth attempt is refused. The test therefore expects the limited attempt to count
    // toward the address budget.
    EXPECT_EQ(service.sign_in("third@example.com", "x").status, 429);
}

TEST(CurrentUser, AnswersTheUserOfAValidToken) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    const auto answer = service.get("/auth/v1/user", bearer(service, alice.access_token));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["id"], alice.id);
    EXPECT_EQ(answer.json()["email"], "alice@example.com");
}

TEST(CurrentUser, RefusesMissingForgedExpiredAndOrphanedTokens) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    // Claims use seconds since the epoch, so the expired token is ten seconds past exp and the
    // orphan stays valid for ten minutes.
    const auto now = now_seconds();
    const nlohmann::json expired{{"sub", alice.id}, {"role", "authenticated"}, {"exp", now - 10}};
    const nlohmann::json orphan{{"sub", "00000000-0000-4000-8000-000000000000"}, {"role", "authenticated"},
                                {"exp", now + 600}};
    auto forged = alice.access_token;
    // Changing the final character alters the token's signature part but leaves the token well
    // formed.
    forged.back() = forged.back() == 'A' ? 'B' : 'A';

    struct Case {
        const char* name;
        Headers headers;
        int status;
        const char* code;
    };
    // A missing header or a non-Bearer scheme gets 401 no_authorization. A token that fails
    // verification, including the anon key itself, gets 403 bad_jwt. A correctly minted token
    // whose user does not exist gets user_not_found instead.
    const std::vector<Case> cases{
        {"no authorization", with({{"apikey", service.anon_key()}}, kDated), 401, "no_authorization"},
        {"basic scheme", with({{"apikey", service.anon_key()}, {"Authorization", "Basic abc"}}, kDated), 401,
         "no_authorization"},
        {"forged signature", bearer(service, forged), 403, "bad_jwt"},
        {"garbage", bearer(service, "not.a.jwt"), 403, "bad_jwt"},
        {"expired", bearer(service, service.mint(expired)), 403, "bad_jwt"},
        {"user gone", bearer(service, service.mint(orphan)), 403, "user_not_found"},
        {"anon key", bearer(service, service.anon_key()), 403, "bad_jwt"},
    };
    for (const auto& c : cases) {
        const auto answer = service.get("/auth/v1/user", c.headers);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.json()["code"], c.code) << c.name;
    }
}

TEST(Logout, ScopesEndTheRightSessions) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    // Each call signs in again and returns the access token of a new session.
    auto session = [&] { return service.sign_in("alice@example.com", alice.password).json()["access_token"].get<std::string>(); };
    auto alive = [&](const std::string& token) { return service.get("/auth/v1/user", bearer(service, token)).status == 200; };

    const auto a = alice.access_token, b = session(), c = session();
    // Scope others ends every session of the user except the calling one. Afterwards b and c are
    // refused with session_not_found, a different code from bad_jwt, because the tokens are intact
    // and only their sessions are gone.
    ASSERT_EQ(service.post("/auth/v1/logout?scope=others", bearer(service, a), "").status, 204);
    EXPECT_TRUE(alive(a));
    EXPECT_FALSE(alive(b));
    EXPECT_FALSE(alive(c));
    const auto gone = service.get("/auth/v1/user", bearer(service, b));
    EXPECT_EQ(gone.status, 403);
    EXPECT_EQ(gone.json()["code"], "session_not_found");

    const auto d = session();
    // Scope local ends only the calling session and answers 204 with an empty body. d was signed
    // in after the previous logout and survives.
    const auto local = service.post("/auth/v1/logout?scope=local", bearer(service, a), "");
    EXPECT_EQ(local.status, 204);
    EXPECT_TRUE(local.body.empty());
    EXPECT_FALSE(alive(a));
    EXPECT_TRUE(alive(d));

    const auto e = session();
    EXPECT_EQ(service.post("/auth/v1/logout", bearer(service, d), "").status, 204);  // global by default
    EXPECT_FALSE(alive(d));
    EXPECT_FALSE(alive(e));
}

TEST(Logout, RefusesAnUnknownScope) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    const auto answer = service.post("/auth/v1/logout?scope=everyone", bearer(service, alice.access_token), "");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json(), (nlohmann::json{{"code", "validation_failed"},
                                             {"message", "Unsupported logout scope \"everyone\""}}));
    // The refused logout ended nothing, so the token still gets 200.
    EXPECT_EQ(service.get("/auth/v1/user", bearer(service, alice.access_token)).status, 200);
}

}  // namespace
}  // namespace tolvane::server::testing
