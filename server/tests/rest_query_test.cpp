/*
 * Tests the /rest/v1 table interface against a transactions table and a wallets table. It covers
 * column selection, ordering, paging and exact decimal amounts, plus single-object requests and
 * the Prefer return preference on insert and delete. It also covers refusal of other schemas and
 * unknown tables, hidden wallet key columns, and expired tokens. The fixture holds a LocalService
 * member, so each test gets a fresh service. SetUp signs up alice and inserts three transactions
 * h1, h2 and h3, in that order and with different amounts. hashes() runs a query as alice and
 * returns the transaction_hash of each answered row in answer order.
 */
#include <gtest/gtest.h>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// base is taken by value, so the caller's headers are not changed; the extra headers are added to
// the copy.
Headers with(Headers base, const Headers& extra) {
    base.insert(extra.begin(), extra.end());
    return base;
}

// amount is passed as JSON so a case can send either a number or a decimal string.
nlohmann::json record(const Account& a, const std::string& hash, const nlohmann::json& amount) {
    return {{"user_id", a.id},          {"wallet_id", "11111111-1111-4111-8111-111111111111"},
            {"transaction_hash", hash}, {"transaction_type", "receive"},
            {"from_address", "a"},      {"to_address", "b"},
            {"amount", amount},         {"currency", "ETH"},
            {"status", "completed"}};
}

class RestQuery : public ::testing::Test {
protected:
    void SetUp() override {
        alice = service.sign_up("alice@example.com");
        // h1 is 5, h2 is 10^-18 sent as a string so its 18 decimals are given exactly, and h3 is
        // 12.5. Because h3 is inserted last, it is the newest row.
        for (const auto& [hash, amount] : {std::pair{"h1", nlohmann::json(5)}, std::pair{"h2", nlohmann::json("0.000000000000000001")},
                                           std::pair{"h3", nlohmann::json(12.5)}}) {
            // An ASSERT failure here returns from SetUp before the remaining rows are inserted.
            ASSERT_EQ(service.post("/rest/v1/transactions", service.as(alice), record(alice, hash, amount).dump()).status, 201);
        }
    }
    std::vector<std::string> hashes(const std::string& query) {
        const auto answer = service.get("/rest/v1/transactions?" + query, service.as(alice));
        std::vector<std::string> out;
        for (const auto& row : answer.json()) out.push_back(row["transaction_hash"]);
        return out;
    }

    LocalService service;
    Account alice;
};

TEST_F(RestQuery, ListsSelectedColumnsNewestFirstWithContentRange) {
    const auto answer = service.get("/rest/v1/transactions?select=*&order=created_at.desc",
                                    with(service.as(alice), {{"Accept-Profile", "public"}}));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-range"), "0-2/*");
    EXPECT_EQ(answer.header("content-profile"), "public");
    const auto rows = answer.json();
    ASSERT_EQ(rows.size(), 3U);
    // Newest first puts h3, the last row inserted, at index 0.
    EXPECT_EQ(rows[0]["transaction_hash"], "h3");
    // select=* must return all twelve columns, including notes, even though no row sets it.
    for (const auto* column : {"id", "user_id", "wallet_id", "transaction_hash", "transaction_type", "from_address",
                               "to_address", "amount", "currency", "status", "notes", "created_at"}) {
        EXPECT_TRUE(rows[0].contains(column)) << column;
    }
    const auto narrow = service.get("/rest/v1/transactions?select=id,amount&transaction_hash=eq.h1", service.as(alice)).json();
    ASSERT_EQ(narrow.size(), 1U);
    // select=id,amount leaves exactly two keys in the one matching row.
    EXPECT_EQ(narrow[0].size(), 2U);
}

TEST_F(RestQuery, OrdersByAnyColumnBothWaysAndPages) {
    // The order is numeric: 10^-18 < 5 < 12.5 gives h2, h1, h3. Ordering the same amounts as text
    // would have put "12.5" before "5".
    EXPECT_EQ(hashes("order=amount.asc"), (std::vector<std::string>{"h2", "h1", "h3"}));
    EXPECT_EQ(hashes("order=amount.desc"), (std::vector<std::string>{"h3", "h1", "h2"}));
    // Descending by hash gives h3, h2, h1; skipping one row and taking two leaves h2, h1.
    EXPECT_EQ(hashes("order=transaction_hash.desc&limit=2&offset=1"), (std::vector<std::string>{"h2", "h1"}));
    // notes is null in every row, so nullsfirst ties on all three, and the second key,
    // transaction_hash ascending, decides the order.
    EXPECT_EQ(hashes("order=notes.asc.nullsfirst,transaction_hash.asc"), (std::vector<std::string>{"h1", "h2", "h3"}));
}

TEST_F(RestQuery, KeepsDecimalAmountsExact) {
    const auto rows = service.get("/rest/v1/transactions?select=transaction_hash,amount&order=transaction_hash", service.as(alice));
    // The tiny amount is written in full as a plain decimal, not in exponent form and not rounded
    // as a double would be.
    EXPECT_NE(rows.body.find("\"amount\":0.000000000000000001"), std::string::npos) << rows.body;
    EXPECT_NE(rows.body.find("\"amount\":12.5"), std::string::npos);
    // The filter value 1e-18 matches the stored 0.000000000000000001, so the comparison is on
    // value, not on spelling.
    EXPECT_EQ(hashes("amount=eq.1e-18"), (std::vector<std::string>{"h2"}));
}

TEST_F(RestQuery, SingleObjectNeedsExactlyOneRow) {
    const Headers object{{"Accept", "application/vnd.pgrst.object+json"}};
    const auto one = service.get("/rest/v1/transactions?select=id&transaction_hash=eq.h1", with(service.as(alice), object));
    ASSERT_EQ(one.status, 200);
    EXPECT_TRUE(one.json().is_object());
    EXPECT_EQ(one.header("content-type"), "application/vnd.pgrst.object+json; charset=utf-8");

    // Zero rows and three rows are both refused with 406, and the actual row count appears in
    // details.
    for (const auto& [query, count] : {std::pair{"transaction_hash=eq.none", 0}, std::pair{"select=id", 3}}) {
        const auto answer = service.get(std::string("/rest/v1/transactions?") + query, with(service.as(alice), object));
        EXPECT_EQ(answer.status, 406);
        EXPECT_EQ(answer.json(), (nlohmann::json{{"code", "PGRST116"},
                                                 {"details", "The result contains " + std::to_string(count) + " rows"},
                                                 {"hint", nullptr},
                                                 {"message", "JSON object requested, multiple (or no) rows returned"}}));
    }
}

TEST_F(RestQuery, WritesAnswerPerReturnPreference) {
    // With no Prefer header the insert answers minimally: 201 with an empty body. The
    // Content-Profile header is echoed back as content-profile.
    auto minimal = service.post("/rest/v1/transactions", with(service.as(alice), {{"Content-Profile", "public"}}),
                                record(alice, "h4", 1).dump());
    EXPECT_EQ(minimal.status, 201);
    EXPECT_TRUE(minimal.body.empty());
    EXPECT_EQ(minimal.header("content-profile"), "public");

    const auto full = service.post("/rest/v1/transactions", with(service.as(alice), {{"Prefer", "return=representation"}}),
                                   record(alice, "h5", 1).dump());
    EXPECT_EQ(full.status, 201);
    EXPECT_EQ(full.header("preference-applied"), "return=representation");
    EXPECT_EQ(full.json()[0]["transaction_hash"], "h5");
    EXPECT_EQ(full.json()[0]["status"], "completed");
    // Stored timestamps are written with an explicit +00:00 offset.
    EXPECT_TRUE(full.json()[0]["created_at"].get<std::string>().ends_with("+00:00"));

    // Inserting h5 a second time for the same user clashes on (user_id, transaction_hash) and
    // yields 409 with code 23505.
    const auto dup = service.post("/rest/v1/transactions", service.as(alice), record(alice, "h5", 1).dump());
    EXPECT_EQ(dup.status, 409);
    EXPECT_EQ(dup.json()["code"], "23505");
    EXPECT_EQ(dup.json()["details"], "Key (user_id, transaction_hash)=(" + alice.id + ", h5) already exists.");
}

TEST_F(RestQuery, DeleteAnswersPerReturnPreference) {
    const auto a = service.insert_wallet(alice.id, "bitcoin", "bc1qa");
    const auto b = service.insert_wallet(alice.id, "ethereum", "0xb");
    // Without a return preference, the delete answers 204 with no rows.
    const auto quiet = service.del("/rest/v1/user_wallets?id=eq." + a, service.as(alice));
    EXPECT_EQ(quiet.status, 204);
    // With return=representation, the delete answers 200 and the deleted row, without its
    // encrypted key column.
    const auto full = service.del("/rest/v1/user_wallets?id=eq." + b + "&user_id=eq." + alice.id + "&select=*",
                                  with(service.as(alice), {{"Prefer", "return=representation"}}));
    EXPECT_EQ(full.status, 200);
    ASSERT_EQ(full.json().size(), 1U);
    EXPECT_EQ(full.json()[0]["address"], "0xb");
    EXPECT_FALSE(full.json()[0].contains("encrypted_private_key"));
    // b is already gone, so the filter matches nothing and the answer is an empty array, not an
    // error.
    const auto none = service.del("/rest/v1/user_wallets?id=eq." + b, with(service.as(alice), {{"Prefer", "return=representation"}}));
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.body, "[]");
}

TEST_F(RestQuery, RefusesOtherSchemasAndUnknownTables) {
    // Only the public schema is accepted. The private profile on reads and the auth profile on
    // writes both give PGRST106, and a table outside the exposed set gives 404 PGRST205.
    auto answer = service.get("/rest/v1/transactions", with(service.as(alice), {{"Accept-Profile", "private"}}));
    EXPECT_EQ(answer.status, 406);
    EXPECT_EQ(answer.json()["code"], "PGRST106");
    answer = service.post("/rest/v1/transactions", with(service.as(alice), {{"Content-Profile", "auth"}}), "{}");
    EXPECT_EQ(answer.json()["code"], "PGRST106");
    answer = service.get("/rest/v1/users", service.as(alice));
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.json()["code"], "PGRST205");
}

TEST_F(RestQuery, KeyColumnsOfWalletsCannotBeReadOrFilteredOn) {
    service.insert_wallet(alice.id, "bitcoin", "bc1qa");
    const auto all = service.get("/rest/v1/user_wallets?select=*", service.as(alice));
    ASSERT_EQ(all.json().size(), 1U);
    EXPECT_EQ(all.json()[0].size(), 5U);  // id, user_id, wallet_type, address, created_at
    // Selecting, filtering or ordering on a key column is each refused with 400 and code 42703,
    // the same answer as for a column that does not exist.
    for (const auto* query : {"select=encrypted_private_key", "key_nonce=eq.x", "order=encrypted_private_key"}) {
        const auto answer = service.get(std::string("/rest/v1/user_wallets?") + query, service.as(alice));
        EXPECT_EQ(answer.status, 400) << query;
        EXPECT_EQ(answer.json()["code"], "42703") << query;
    }
}

TEST_F(RestQuery, ExpiredTokensAreRefusedWithAChallenge) {
    // An exp of 1000 seconds after the epoch lies long in the past.
    const auto token = service.mint({{"sub", alice.id}, {"role", "authenticated"}, {"exp", 1000}});
    const auto answer = service.get("/rest/v1/transactions", {{"apikey", service.anon_key()}, {"Authorization", "Bearer " + token}});
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["message"], "JWT expired");
    EXPECT_EQ(answer.json()["code"], "PGRST303");
    // The refusal also carries a WWW-Authenticate challenge naming invalid_token.
    EXPECT_NE(answer.header("www-authenticate").find("invalid_token"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::server::testing
