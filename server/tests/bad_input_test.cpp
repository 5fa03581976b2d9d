/*
 * Sends malformed, oversized and injection-style requests to the table and delete endpoints. It
 * checks both the refusal and that stored data is unchanged. Every test starts from one stored
 * transaction, so a count of one at the end shows that nothing was added or removed.
 */
#include <gtest/gtest.h>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

class BadInput : public ::testing::Test {
protected:
    // Stores the row with hash kept. The duplicate case collides with it, and stored() counts it
    // as the baseline of one.
    void SetUp() override {
        alice = service.sign_up("alice@example.com");
        ASSERT_EQ(service.post("/rest/v1/transactions", service.as(alice), valid("kept").dump()).status, 201);
    }
    nlohmann::json valid(const std::string& hash) const {
        return {{"user_id", alice.id}, {"transaction_hash", hash}, {"transaction_type", "send"}, {"amount", "1.5"}};
    }
    size_t stored() {
        // Counted with service-role credentials rather than the user's own.
        return service.get("/rest/v1/transactions?select=id", service.service_role()).json().size();
    }
    void expect_refused(const HttpAnswer& answer, int status, const std::string& code, const std::string& what) {
        EXPECT_EQ(answer.status, status) << what << ": " << answer.body;
        EXPECT_EQ(answer.json()["code"], code) << what;
        EXPECT_TRUE(answer.json()["message"].is_string()) << what;
    }

    // Bodies larger than 65536 bytes are refused; the oversized test depends on this limit.
    LocalService service{{"--max-body-bytes", "65536"}};
    Account alice;
};

TEST_F(BadInput, MalformedBodiesChangeNothing) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* code;
    };
    auto with = [&](const char* key, const nlohmann::json& value) {
        auto row = valid("new");
        row[key] = value;
        return row.dump();
    };
    // Each case changes one field of an otherwise valid row. The codes separate malformed JSON,
    // unknown or hidden columns, columns only the service may set, badly typed values, check
    // violations, missing required values and uniqueness conflicts.
    const std::vector<Case> cases{
        {"not JSON", "{\"user_id\": ", 400, "PGRST102"},
        {"not an object", "[1, 2]", 400, "PGRST102"},
        {"unknown column", with("password_hash", "x"), 400, "PGRST204"},
        {"hidden column", with("encrypted_private_key", "x"), 400, "PGRST204"},
        {"service-set column", with("id", "11111111-1111-4111-8111-111111111111"), 400, "428C9"},
        {"invalid uuid", with("wallet_id", "not-a-uuid"), 400, "22P02"},
        {"invalid number", with("amount", "12abc"), 400, "22P02"},
        {"unknown status", with("status", "stolen"), 400, "23514"},
        {"unknown type", with("transaction_type", "gift"), 400, "23514"},
        {"missing hash", with("transaction_hash", nullptr), 400, "23502"},
        {"duplicate inside a batch", "[" + valid("a").dump() + "," + valid("kept").dump() + "]", 409, "23505"},
    };
    for (const auto& c : cases) {
        expect_refused(service.post("/rest/v1/transactions", service.as(alice), c.body), c.status, c.code, c.what);
    }
    EXPECT_EQ(stored(), 1U);  // the good first row of the refused batch was rolled back too
}

TEST_F(BadInput, OversizedBodiesAreRefusedAndTheServiceCarriesOn) {
    // About 100000 bytes, well above the 65536-byte limit.
    const std::string huge = R"({"user_id":")" + alice.id + R"(","transaction_hash":")" + std::string(100000, 'x') +
                             R"(","transaction_type":"send"})";
    const auto answer = service.post("/rest/v1/transactions", service.as(alice), huge);
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(stored(), 1U);
    // The service must still accept a normal request right after the refusal.
    EXPECT_EQ(service.post("/rest/v1/transactions", service.as(alice), valid("after").dump()).status, 201);
}

TEST_F(BadInput, InjectionAttemptsInFiltersAndNamesAreInertOrRefused) {
    struct Case {
        const char* what;
        std::string target;
        int status;
        const char* code;  // "" when the answer is an empty list
    };
    // Quotes and SQL text inside a text value are compared literally and match nothing, which
    // gives an empty list. The same kind of text aimed at a uuid column, a column name, select,
    // order or the table name is refused instead.
    const std::vector<Case> cases{
        {"quote in a text value", "/rest/v1/transactions?transaction_hash=eq." + url_encode("x' OR '1'='1"), 200, ""},
        {"comment in a text value", "/rest/v1/transactions?transaction_hash=eq." + url_encode("x'); DROP TABLE transactions; --"), 200, ""},
        {"quote in a uuid", "/rest/v1/transactions?id=eq." + url_encode("1' OR 1=1 --"), 400, "22P02"},
        {"statement as column", "/rest/v1/transactions?" + url_encode("user_id;DROP TABLE users") + "=eq.x", 400, "42703"},
        {"subquery in select", "/rest/v1/transactions?select=" + url_encode("(SELECT password_hash FROM users)"), 400, "42703"},
        {"expression in order", "/rest/v1/transactions?order=" + url_encode("(CASE WHEN 1 THEN id END)"), 400, "42703"},
        {"other operator", "/rest/v1/transactions?transaction_hash=" + url_encode("like.%"), 400, "PGRST100"},
        {"bad direction", "/rest/v1/transactions?order=created_at.sideways", 400, "PGRST100"},
        {"table with a tail", "/rest/v1/" + url_encode("transactions;--"), 404, "PGRST205"},
        {"auth table", "/rest/v1/sessions", 404, "PGRST205"},
    };
    for (const auto& c : cases) {
        const auto answer = service.get(c.target, service.as(alice));
        if (c.status == 200) {
            EXPECT_EQ(answer.status, 200) << c.what;
            EXPECT_EQ(answer.body, "[]") << c.what;
        } else {
            expect_refused(answer, c.status, c.code, c.what);
        }
    }
    // The quote appended to the uuid makes the filter value invalid, so nothing is deleted.
    const auto filtered_delete =
        service.del("/rest/v1/user_wallets?user_id=eq." + url_encode(alice.id + "' OR '1'='1"), service.as(alice));
    expect_refused(filtered_delete, 400, "22P02", "delete with quote");
    // A delete with no filter is refused rather than clearing the table.
    expect_refused(service.del("/rest/v1/user_wallets", service.as(alice)), 400, "21000", "delete without filter");
    EXPECT_EQ(stored(), 1U);
    // The users table is untouched, because the account can still sign in.
    EXPECT_EQ(service.sign_in("alice@example.com", alice.password).status, 200);  // users intact
}

}  // namespace
}  // namespace tolvane::server::testing
