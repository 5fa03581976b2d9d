/*
 * Table-driven test of the row-level rules for five actors: alice, bob, an admin, the anon key and
 * the service role. The rules are checked on the user_wallets, transactions and user_roles tables.
 * Suite setup creates one shared service, three accounts, an admin grant through a service
 * command, one wallet each for alice and bob, and one transaction each. The cases run in order
 * against that shared data, so later cases see the effects of earlier ones. Each case fills
 * placeholders with real ids, sends with the actor's headers plus return=representation, and
 * compares the answered rows as a set on the case's key column. Finally the service role confirms
 * that refused writes left the data as expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// Chooses which header set headers() builds for a request.
enum class Who { alice, bob, admin, anon, service };

struct Case {
    const char* name;
    Who who;
    std::string method;
    std::string target;  // may hold {alice} {bob} {admin} {w_alice} {w_bob}
    std::string body;
    int status;
    std::set<std::string> rows;  // ids (or hashes / roles) answered, by the `key` column
    // Set to transaction_hash or role in the cases whose answers are compared on that column.
    const char* key = "id";
};

class RowRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s = new LocalService();
        alice = s->sign_up("alice@example.com");
        bob = s->sign_up("bob@example.com");
        admin = s->sign_up("admin@example.com");
        // The admin grant goes through a service command, not through the REST interface.
        ASSERT_EQ(s->command({"grant-admin", "admin@example.com"}).exit_code, 0);
        w_alice = s->insert_wallet(alice.id, "bitcoin", "bc1qalice");
        w_bob = s->insert_wallet(bob.id, "ethereum", "0xbob");
        // Each of alice and bob gets one transaction with hash tx-<email>, inserted as that user.
        for (const auto* a : {&alice, &bob}) {
            const nlohmann::json tx{{"user_id", a->id}, {"transaction_hash", "tx-" + a->email}, {"transaction_type", "send"}};
            ASSERT_EQ(s->post("/rest/v1/transactions", s->as(*a), tx.dump()).status, 201);
        }
    }
    static void TearDownTestSuite() { delete s; }

    static std::string fill(std::string text) {
        for (const auto& [name, value] : {std::pair{"{alice}", alice.id}, std::pair{"{bob}", bob.id},
                                          std::pair{"{admin}", admin.id}, std::pair{"{w_alice}", w_alice},
                                          std::pair{"{w_bob}", w_bob}}) {
            // Every occurrence is replaced, searching again from the start after each replacement.
            // name is a C string, so it is wrapped to get its length.
            for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::string(name).size(), value);
        }
        return text;
    }
    static Headers headers(Who who) {
        Headers h;
        switch (who) {
            case Who::alice: h = s->as(alice); break;
            case Who::bob: h = s->as(bob); break;
            case Who::admin: h = s->as(admin); break;
            case Who::anon: h = s->anon(); break;
            case Who::service: h = s->service_role(); break;
        }
        // Every request asks for return=representation, so reads and writes alike answer with the
        // rows they touched and the set comparison below applies to both.
        h.emplace("Prefer", "return=representation");
        return h;
    }

    static LocalService* s;
    static Account alice, bob, admin;
    static std::string w_alice, w_bob;
};
LocalService* RowRules::s = nullptr;
Account RowRules::alice, RowRules::bob, RowRules::admin;
std::string RowRules::w_alice, RowRules::w_bob;

TEST_F(RowRules, EachActorSeesAndChangesOnlyWhatItMay) {
    const std::string alice_tx = R"({"user_id":"{alice}","transaction_hash":"new","transaction_type":"receive"})";
    // A 200 answer with an empty set means the rules filtered the row out silently rather than
    // refusing the request. Alice deleting her own transaction also answers no row, and the final
    // count shows that the row stays. Her own-wallet delete comes last, after the refused deletes
    // of the same wallet by admin and anon.
    const std::vector<Case> cases{
        {"alice reads her wallets", Who::alice, "GET", "/rest/v1/user_wallets", "", 200, {"{w_alice}"}},
        {"bob reads his wallets", Who::bob, "GET", "/rest/v1/user_wallets", "", 200, {"{w_bob}"}},
        {"admin reads every wallet", Who::admin, "GET", "/rest/v1/user_wallets", "", 200, {"{w_alice}", "{w_bob}"}},
        {"anon reads no wallet", Who::anon, "GET", "/rest/v1/user_wallets", "", 200, {}},
        {"service reads every wallet", Who::service, "GET", "/rest/v1/user_wallets", "", 200, {"{w_alice}", "{w_bob}"}},
        {"alice asks for bob's wallet", Who::alice, "GET", "/rest/v1/user_wallets?id=eq.{w_bob}", "", 200, {}},
        {"alice reads her transactions", Who::alice, "GET", "/rest/v1/transactions", "", 200,
         {"tx-alice@example.com"}, "transaction_hash"},
        {"admin reads only own transactions", Who::admin, "GET", "/rest/v1/transactions", "", 200, {}, "transaction_hash"},
        {"anon reads no transaction", Who::anon, "GET", "/rest/v1/transactions", "", 200, {}},
        {"alice reads no roles", Who::alice, "GET", "/rest/v1/user_roles?select=role", "", 200, {}, "role"},
        {"admin reads own role", Who::admin, "GET", "/rest/v1/user_roles?select=role&user_id=eq.{admin}&role=eq.admin", "",
         200, {"admin"}, "role"},
        {"alice asks for admin's roles", Who::alice, "GET", "/rest/v1/user_roles?user_id=eq.{admin}", "", 200, {}},
        {"alice deletes bob's wallet", Who::alice, "DELETE", "/rest/v1/user_wallets?id=eq.{w_bob}", "", 200, {}},
        {"admin deletes alice's wallet", Who::admin, "DELETE", "/rest/v1/user_wallets?id=eq.{w_alice}", "", 200, {}},
        {"anon deletes a wallet", Who::anon, "DELETE", "/rest/v1/user_wallets?id=eq.{w_alice}", "", 200, {}},
        {"alice deletes her transaction", Who::alice, "DELETE", "/rest/v1/transactions?transaction_hash=eq.tx-alice@example.com",
         "", 200, {}},
        {"alice records for bob", Who::alice, "POST", "/rest/v1/transactions",
         R"({"user_id":"{bob}","transaction_hash":"x","transaction_type":"send"})", 403, {}},
        {"alice records without owner", Who::alice, "POST", "/rest/v1/transactions",
         R"({"transaction_hash":"x","transaction_type":"send"})", 403, {}},
        {"anon records", Who::anon, "POST", "/rest/v1/transactions", alice_tx, 401, {}},
        {"alice makes herself admin", Who::alice, "POST", "/rest/v1/user_roles", R"({"user_id":"{alice}","role":"admin"})",
         403, {}},
        {"alice inserts a wallet", Who::alice, "POST", "/rest/v1/user_wallets",
         R"({"user_id":"{alice}","wallet_type":"bitcoin","address":"x"})", 403, {}},
        {"alice records her own", Who::alice, "POST", "/rest/v1/transactions", alice_tx, 201, {"new"}, "transaction_hash"},
        {"alice deletes her wallet", Who::alice, "DELETE", "/rest/v1/user_wallets?id=eq.{w_alice}", "", 200, {"{w_alice}"}},
    };
    for (const auto& c : cases) {
        const auto answer = s->send(c.method, fill(c.target), headers(c.who), fill(c.body));
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        // Every refusal, including the anon insert's 401, must carry code 42501; its body is not
        // compared as rows.
        if (answer.status >= 400) {
            EXPECT_EQ(answer.json()["code"], "42501") << c.name;
            continue;
        }
        std::set<std::string> rows;
        for (const auto& row : answer.json()) rows.insert(row[c.key].get<std::string>());
        std::set<std::string> expected;
        // Expected ids are filled from placeholders the same way the target was.
        for (const auto& r : c.rows) expected.insert(fill(r));
        EXPECT_EQ(rows, expected) << c.name;
    }
    // Refused writes changed nothing: bob's wallet and transaction are intact, no role was added.
    const auto wallets = s->get("/rest/v1/user_wallets?select=id", s->service_role()).json();
    // Only bob's wallet remains: alice's was removed by her own last delete, and the deletes by
    // others removed nothing.
    EXPECT_EQ(wallets, nlohmann::json::parse(R"([{"id":")" + w_bob + R"("}])"));
    const auto roles = s->get("/rest/v1/user_roles?select=user_id", s->service_role()).json();
    // Only the admin grant from setup exists; alice's self-grant was refused.
    EXPECT_EQ(roles.size(), 1U);
    const auto txs = s->get("/rest/v1/transactions?select=transaction_hash&order=transaction_hash", s->service_role()).json();
    // The three transactions are tx-alice, tx-bob and "new"; the refused inserts and the delete
    // changed nothing.
    EXPECT_EQ(txs.size(), 3U);
}

}  // namespace
}  // namespace tolvane::server::testing
