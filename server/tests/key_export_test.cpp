/*
 * Checks the two key-export functions, decrypt-wallet-key for owners and admin-decrypt-wallet for
 * admins, on one service shared by the whole suite. Setup signs up alice, bob and an admin, grants
 * admin through the CLI and gives alice a bitcoin wallet and bob an ethereum wallet. The first
 * test runs a table of callers and bodies, compares each reply with the expected key or exact
 * error, then matches the CLI audit listing row by row against the table. The second test edits
 * stored sealed keys straight in the database and expects every decryption to fail and be audited.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "server/src/app/data_dir.h"
#include "server/src/db/connection.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

enum class Who { alice, bob, admin, anon };

class KeyExport : public ::testing::Test {
  protected:
    // The service and accounts live for the whole suite, so both tests see the same database and
    // audit log.
    static void SetUpTestSuite() {
        s = new LocalService();
        alice = s->sign_up("alice@example.com");
        bob = s->sign_up("bob@example.com");
        admin = s->sign_up("admin@example.com");
        // Only the CLI grants admin; without it the admin cases would get the non-admin refusal.
        ASSERT_EQ(s->command({"grant-admin", "admin@example.com"}).exit_code, 0);
        w_alice = generate(alice, "bitcoin");
        w_bob = generate(bob, "ethereum");
    }
    static void TearDownTestSuite() { delete s; }

    static std::string generate(const Account& a, const char* type) {
        const auto made =
            s->function("generate-wallet", s->as(a), nlohmann::json{{"walletType", type}}.dump());
        // An empty id comes back if generation fails, which then breaks the cases that use it.
        return made.json().value("id", "");
    }
    // Every `Who` other than the three accounts falls through to the anon-key headers.
    static Headers headers(Who who) {
        switch (who) {
            case Who::alice:
                return s->as(alice);
            case Who::bob:
                return s->as(bob);
            case Who::admin:
                return s->as(admin);
            case Who::anon:
                break;
        }
        return s->anon();
    }
    // Skips the header line and splits each further line on tabs; the rows come back in listing
    // order.
    static std::vector<std::vector<std::string>> audit_rows() {
        const auto listed = s->command({"audit"});
        EXPECT_EQ(listed.exit_code, 0) << listed.err;
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(listed.out);
        std::string line;
        std::getline(lines, line);  // header
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
            rows.push_back(fields);
        }
        return rows;
    }

    static LocalService* s;
    static Account alice, bob, admin;
    static std::string w_alice, w_bob;
};
LocalService* KeyExport::s = nullptr;
Account KeyExport::alice, KeyExport::bob, KeyExport::admin;
std::string KeyExport::w_alice, KeyExport::w_bob;

TEST_F(KeyExport, OnlyTheOwnerOrAnAdminNamingTheOwnerGetsTheKeyAndEveryRequestIsAudited) {
    struct Case {
        const char* name;
        Who who;
        const char* function;
        nlohmann::json body;
        std::string error;   // "" when the key is revealed
        const char* caller;  // e-mail in the audit listing, "-" for none
        const char* admin;
    };
    // Another user's wallet, an admin using the owners' function, an unknown id and a malformed id
    // all get this one message.
    const std::string missing = "Wallet not found";
    const std::vector<Case> cases{
        {"owner",
         Who::alice,
         "decrypt-wallet-key",
         {{"walletId", w_alice}},
         "",
         "alice@example.com",
         "no"},
        {"owner, upper-case id",
         Who::bob,
         "decrypt-wallet-key",
         {{"walletId",
           [] {
               // An id in upper case must still match bob's wallet.
               auto id = w_bob;
               for (auto& c : id)
                   c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
               return id;
           }()}},
         "",
         "bob@example.com",
         "no"},
        {"other user",
         Who::bob,
         "decrypt-wallet-key",
         {{"walletId", w_alice}},
         missing,
         "bob@example.com",
         "no"},
        {"admin through the owners' function",
         Who::admin,
         "decrypt-wallet-key",
         {{"walletId", w_alice}},
         missing,
         "admin@example.com",
         "yes"},
        {"admin naming the owner",
         Who::admin,
         "admin-decrypt-wallet",
         {{"walletId", w_alice}, {"userId", alice.id}},
         "",
         "admin@example.com",
         "yes"},
        {"admin naming another user",
         Who::admin,
         "admin-decrypt-wallet",
         {{"walletId", w_alice}, {"userId", bob.id}},
         "No wallet with that id belongs to that user",
         "admin@example.com",
         "yes"},
        {"admin without userId",
         Who::admin,
         "admin-decrypt-wallet",
         {{"walletId", w_alice}},
         "userId is required",
         "admin@example.com",
         "yes"},
        {"non-admin through the admins' function",
         Who::bob,
         "admin-decrypt-wallet",
         {{"walletId", w_alice}, {"userId", alice.id}},
         "Admin access required",
         "bob@example.com",
         "no"},
        {"anon key",
         Who::anon,
         "decrypt-wallet-key",
         {{"walletId", w_alice}},
         "You must be signed in",
         "-",
         "no"},
        {"anon key, admins' function",
         Who::anon,
         "admin-decrypt-wallet",
         {{"walletId", w_alice}, {"userId", alice.id}},
         "You must be signed in",
         "-",
         "no"},
        {"unknown wallet",
         Who::alice,
         "decrypt-wallet-key",
         {{"walletId", "00000000-0000-4000-8000-000000000000"}},
         missing,
         "alice@example.com",
         "no"},
        {"not an id",
         Who::alice,
         "decrypt-wallet-key",
         {{"walletId", "1 OR 1=1"}},
         missing,
         "alice@example.com",
         "no"},
        {"no walletId", Who::alice, "decrypt-wallet-key", nlohmann::json::object(),
         "walletId is required", "alice@example.com", "no"},
    };
    // Holds distinct revealed keys: alice's key (from her and from the admin naming her) and bob's
    // key.
    std::set<std::string> revealed;
    for (const auto& c : cases) {
        const auto answer = s->function(c.function, headers(c.who), c.body.dump());
        // Refusals also answer 200; the outcome is only in the body.
        ASSERT_EQ(answer.status, 200) << c.name << ": " << answer.body;
        const auto reply = answer.json();
        if (c.error.empty()) {
            EXPECT_FALSE(reply.contains("error")) << c.name;
            revealed.insert(reply.value("privateKey", ""));
        } else {
            // Whole-object equality, so a refusal may carry no field besides `error`.
            EXPECT_EQ(reply, (nlohmann::json{{"error", c.error}})) << c.name;
        }
    }
    // The admin's export of alice's wallet is alice's own key.
    EXPECT_EQ(revealed.size(), 2U);
    EXPECT_FALSE(revealed.contains(""));

    const auto rows = audit_rows();
    // One audit row per case and no others, so no earlier request in the suite may have written an
    // audit row.
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Field 1 is the function, 2 the caller's e-mail, 3 the admin flag, 5 the owner an admin
        // named and 6 the outcome.
        ASSERT_EQ(rows[i].size(), 7U) << c.name;
        EXPECT_EQ(rows[i][1], c.function) << c.name;
        EXPECT_EQ(rows[i][2], c.caller) << c.name;
        EXPECT_EQ(rows[i][3], c.admin) << c.name;
        EXPECT_EQ(rows[i][6], c.error.empty() ? "allowed" : "refused: " + c.error) << c.name;
    }
    // Row 4 belongs to the fifth case, "admin naming the owner".
    EXPECT_EQ(rows[4][5], alice.id) << "the owner the admin named";
    const auto listing = s->command({"audit"}).out;
    // No revealed key may appear anywhere in the audit output.
    for (const auto& key : revealed) EXPECT_EQ(listing.find(key), std::string::npos);
}

TEST_F(KeyExport, ASealedKeyThatWasTamperedWithOrMovedIsNeverRevealed) {
    // A second wallet for bob, whose id differs from w_bob's.
    const auto other = generate(bob, "ethereum");
    {
        // Writes go straight to the database file while the service runs; the block ends the
        // connection before any request follows.
        db::Connection c(data_dir::database_file(s->data()));
        auto& read =
            c.prepare("SELECT encrypted_private_key, key_nonce FROM user_wallets WHERE id = ?1");
        read.bind(1, w_bob);
        ASSERT_TRUE(read.step());
        const auto sealed = read.blob(0);
        const auto nonce = read.blob(1);
        // Reset frees the read statement before the same connection runs the updates.
        read.reset();
        auto write = [&c](const std::string& id, const std::string& key, const std::string& n) {
            c.prepare(
                 "UPDATE user_wallets SET encrypted_private_key = ?1, key_nonce = ?2 WHERE id = ?3")
                .bind_blob(1, key)
                .bind_blob(2, n)
                .bind(3, id)
                .run();
        };
        // Bob's sealed key copied onto his second wallet, whose id (the associated data)
        // differs; and one flipped ciphertext byte on his first wallet.
        write(other, sealed, nonce);
        auto flipped = sealed;
        // Flips one bit in byte 3 of the sealed blob, inside what the key box test calls the key
        // bytes.
        flipped[3] = static_cast<char>(flipped[3] ^ 0x01);
        write(w_bob, flipped, nonce);
    }
    for (const auto& id : {w_bob, other}) {
        const auto answer =
            s->function("decrypt-wallet-key", s->as(bob), nlohmann::json{{"walletId", id}}.dump());
        // Both the moved key and the altered one must give 500 with this fixed message and no key.
        EXPECT_EQ(answer.status, 500) << answer.body;
        EXPECT_EQ(answer.json(),
                  (nlohmann::json{{"error", "The wallet's key cannot be decrypted"}}));
        const auto send =
            s->function("send-eth-transaction", s->as(bob),
                        nlohmann::json{{"wallet_id", id},
                                       {"to_address", "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"},
                                       {"amount", 1}}
                            .dump());
        // Sending from either wallet also ends in 500, since it needs the same key.
        EXPECT_EQ(send.status, 500) << send.body;
    }
    const auto rows = audit_rows();
    ASSERT_GE(rows.size(), 2U);
    // The newest two audit rows must both record the decryption failure.
    EXPECT_EQ(rows[rows.size() - 1][6], "failed: the stored key does not decrypt");
    EXPECT_EQ(rows[rows.size() - 2][6], "failed: the stored key does not decrypt");
}

}  // namespace
}  // namespace tolvane::server::testing
