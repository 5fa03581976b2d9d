/*
 * Checks the sign-up endpoint: the session and access token it returns, its refusals for bad
 * input, and the flow when e-mail confirmation is required. A parameterized suite checks every
 * refusal twice: once in the older shape with a numeric code, error_code and msg, and once in the
 * dated shape requested by the version header. The access token is verified outside the service,
 * using the secret the service wrote to its data directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server/src/auth/jwt.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

const Headers kDated{{"X-Supabase-Api-Version", "2024-01-01"}};

Headers with(Headers base, const Headers& extra) {
    base.insert(extra.begin(), extra.end());
    return base;
}

TEST(SignUp, ReturnsASessionWhoseAccessTokenCarriesTheDocumentedClaims) {
    LocalService service;
    // The redirect_to query is percent-encoded, and the e-mail is padded and mixed case. The
    // service is expected to trim and lowercase it and to accept the extra client fields,
    // including code_challenge set to null.
    const auto answer = service.post("/auth/v1/signup?redirect_to=http%3A%2F%2Ftolvane.localhost%2F%23%2Fdashboard",
                                     service.anon(),
                                     R"({"email":" Alice@Example.com ","password":"secret1","data":{"name":"A"},
                                         "gotrue_meta_security":{},"code_challenge":null,"code_challenge_method":null})");
    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto session = answer.json();
    EXPECT_EQ(session["token_type"], "bearer");
    EXPECT_EQ(session["expires_in"], 3600);
    EXPECT_EQ(session["refresh_token"].get<std::string>().size(), 12U);
    const auto& user = session["user"];
    EXPECT_EQ(user["email"], "alice@example.com");
    EXPECT_EQ(user["phone"], "");
    EXPECT_EQ(user["user_metadata"]["name"], "A");
    EXPECT_EQ(user["app_metadata"]["provider"], "email");
    EXPECT_TRUE(user.contains("email_confirmed_at"));
    EXPECT_EQ(user["identities"].size(), 1U);
    EXPECT_FALSE(answer.headers.contains("x-supabase-api-version"));

    // Reads the whole secret file and verifies the token independently. verify holds the claims as
    // JSON on success and another alternative on failure.
    std::ifstream in(service.data() / "jwt_secret");
    const std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto verified = auth::Jwt(secret).verify(session["access_token"].get<std::string>());
    ASSERT_TRUE(std::holds_alternative<nlohmann::json>(verified));
    const auto claims = std::get<nlohmann::json>(verified);
    EXPECT_EQ(claims["aud"], "authenticated");
    EXPECT_EQ(claims["role"], "authenticated");
    EXPECT_EQ(claims["sub"], user["id"]);
    // The issuer includes the port the local service listens on.
    EXPECT_EQ(claims["iss"], "http://127.0.0.1:" + std::to_string(service.port()) + "/auth/v1");
    EXPECT_EQ(claims["aal"], "aal1");
    EXPECT_EQ(claims["amr"][0]["method"], "password");
    // The token lives exactly 3600 seconds, matching expires_in, and expires_at repeats exp.
    EXPECT_EQ(claims["exp"].get<long>() - claims["iat"].get<long>(), 3600);
    EXPECT_EQ(session["expires_at"], claims["exp"]);
    EXPECT_TRUE(claims["session_id"].is_string());
}

struct Refusal {
    std::string name;
    std::string body;
    int status;
    std::string code;
    std::string message;
};

// When a parameterized case fails, gtest prints only the case name instead of the whole struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class SignUpRefusal : public ::testing::TestWithParam<Refusal> {
protected:
    static void SetUpTestSuite() {
        service_ = new LocalService();
        service_->sign_up("taken@example.com");
    }
    static void TearDownTestSuite() { delete service_; }
    static LocalService* service_;
};
LocalService* SignUpRefusal::service_ = nullptr;

TEST_P(SignUpRefusal, AnswersInTheOldFormatWithoutAVersionHeader) {
    const auto& c = GetParam();
    const auto answer = service_->post("/auth/v1/signup", service_->anon(), c.body);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    const auto body = answer.json();
    // In the old shape, code holds the numeric HTTP status and the string code moves to
    // error_code.
    EXPECT_EQ(body["code"], c.status);
    EXPECT_EQ(body["error_code"], c.code);
    EXPECT_EQ(body["msg"], c.message);
    EXPECT_EQ(answer.header("x-sb-error-code"), c.code);
    EXPECT_FALSE(answer.headers.contains("x-supabase-api-version"));
}

TEST_P(SignUpRefusal, AnswersInTheDatedFormatWhenAsked) {
    const auto& c = GetParam();
    const auto answer = service_->post("/auth/v1/signup", with(service_->anon(), kDated), c.body);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    const auto body = answer.json();
    EXPECT_EQ(body["code"], c.code);
    EXPECT_EQ(body["message"], c.message);
    EXPECT_FALSE(body.contains("msg"));
    EXPECT_EQ(answer.header("x-sb-error-code"), c.code);
    // The dated answer echoes the requested version in its own header.
    EXPECT_EQ(answer.header("x-supabase-api-version"), "2024-01-01");
}

// The long password is 73 characters, one more than the 72 accepted. Five characters falls below
// the default minimum of six and gets 422 rather than 400. The unparsable body ends inside the
// password string after 44 bytes, so the reported byte 45 is just past its end. The upper-case
// TAKEN still collides with the registered account. The final lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignUpRefusal,
    ::testing::Values(
        Refusal{"NoPassword", R"({"email":"a@example.com"})", 400, "validation_failed",
                "Signup requires a valid password"},
        Refusal{"PasswordTooLong", R"({"email":"a@example.com","password":")" + std::string(73, 'x') + "\"}",
                400, "validation_failed", "Password cannot be longer than 72 characters"},
        Refusal{"PasswordTooShort", R"({"email":"a@example.com","password":"12345"})", 422, "weak_password",
                "Password should be at least 6 characters."},
        Refusal{"NotJson", R"({"email":"a@example.com","password":"hunter2)", 400, "bad_json",
                "Could not parse request body as JSON: syntax error at byte 45"},
        Refusal{"NoEmail", R"({"password":"secret1"})", 400, "validation_failed",
                "To signup, please provide your email"},
        Refusal{"MalformedEmail", R"({"email":"not an email","password":"secret1"})", 400, "validation_failed",
                "Unable to validate email address: invalid format"},
        Refusal{"ExistingAccount", R"({"email":"TAKEN@example.com","password":"secret1"})", 422,
                "user_already_exists", "User already registered"}),
    [](const auto& info) { return info.param.name; });

TEST(SignUp, WeakPasswordRefusalListsItsReasons) {
    LocalService service;
    const auto answer = service.post("/auth/v1/signup", with(service.anon(), kDated),
                                     R"({"email":"a@example.com","password":"123"})");
    EXPECT_EQ(answer.json()["weak_password"]["reasons"], nlohmann::json::array({"length"}));
}

TEST(SignUp, WithConfirmationRequiredAnswersAUserWithoutSessionUntilConfirmed) {
    LocalService service({"--require-confirmation"});
    const auto first = service.post("/auth/v1/signup", service.anon(), R"({"email":"c@example.com","password":"secret1"})");
    ASSERT_EQ(first.status, 200);
    const auto user = first.json();
    EXPECT_FALSE(user.contains("access_token"));
    EXPECT_TRUE(user.contains("confirmation_sent_at"));
    EXPECT_FALSE(user.contains("email_confirmed_at"));
    EXPECT_EQ(user["identities"].size(), 1U);

    const auto refused = service.sign_in("c@example.com", "secret1", kDated);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json()["code"], "email_not_confirmed");

    // Confirms the address through the service's command line, again spelled in mixed case.
    const auto confirmed = service.command({"confirm", "C@example.com"});
    EXPECT_EQ(confirmed.exit_code, 0) << confirmed.err;
    EXPECT_EQ(service.sign_in("c@example.com", "secret1").status, 200);

    // A confirmed address signing up again gets a look-alike user, not an error.
    const auto again = service.post("/auth/v1/signup", service.anon(), R"({"email":"c@example.com","password":"other-pw"})");
    // The answer has the shape of a fresh sign-up but differs: a new id, no identities, an empty
    // role, and the stored password left unchanged.
    ASSERT_EQ(again.status, 200);
    EXPECT_NE(again.json()["id"], user["id"]);
    EXPECT_EQ(again.json()["identities"], nlohmann::json::array());
    EXPECT_EQ(again.json()["role"], "");
    EXPECT_EQ(service.sign_in("c@example.com", "other-pw").status, 400);  // the password stayed
}

}  // namespace
}  // namespace tolvane::server::testing
