/*
 * Tests the simulated ledger through its service functions and the `fund` CLI command. Each test
 * gets a fresh service, because LocalService is a fixture member, plus two accounts with one
 * bitcoin and one ethereum wallet each. `fund` credits an address, fetch-btc-data and
 * fetch-eth-data report balance, token balances and transfers, and the send functions move value
 * and charge a fee. The tests check exact decimal results, that refused sends and funds change no
 * balance, that a payment shows on both sides, and that concurrent sends from one wallet never
 * overdraw.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <regex>
#include <set>
#include <thread>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

struct Wallet {
    std::string id;
    std::string address;
};

class Ledger : public ::testing::Test {
  protected:
    // Runs before every test, on a service whose data folder no other test touches.
    void SetUp() override {
        alice = s.sign_up("alice@example.com");
        bob = s.sign_up("bob@example.com");
        a_btc = generate(alice, "bitcoin");
        a_eth = generate(alice, "ethereum");
        b_btc = generate(bob, "bitcoin");
        b_eth = generate(bob, "ethereum");
    }

    Wallet generate(const Account& a, const char* type) {
        const auto made =
            s.function("generate-wallet", s.as(a), nlohmann::json{{"walletType", type}}.dump())
                .json();
        // Empty strings come back if generation fails.
        return {made.value("id", ""), made.value("address", "")};
    }
    void fund(const std::string& address, const std::string& amount,
              std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"fund", address, amount};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto funded = s.command(args);
        ASSERT_EQ(funded.exit_code, 0) << funded.err;
    }
    nlohmann::json lookup(const std::string& address) {
        // The function is picked by the 0x prefix, and the query is always made as alice, even for
        // bob's addresses.
        const auto name = address.starts_with("0x") ? "fetch-eth-data" : "fetch-btc-data";
        return s.function(name, s.as(alice), nlohmann::json{{"address", address}}.dump()).json();
    }
    std::string balance(const std::string& address) {
        // "?" when the reply has no balance, so a failed lookup shows up as a mismatch.
        return lookup(address).value("balance", "?");
    }
    nlohmann::json send(const Account& who, const Wallet& from, const std::string& to,
                        const std::string& amount_json, const char* function) {
        // The body is built as text so `amount_json` goes in verbatim: "0.25" is a JSON number,
        // "\"0.1\"" a JSON string.
        const auto body = R"({"wallet_id":")" + from.id + R"(","to_address":")" + to +
                          R"(","amount":)" + amount_json + "}";
        const auto answer = s.function(function, s.as(who), body);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json();
    }

    LocalService s;
    Account alice, bob;
    Wallet a_btc, a_eth, b_btc, b_eth;
};

TEST_F(Ledger, AFundedAddressReportsItsBalanceTokensAndTransfers) {
    fund(a_btc.address, "1.5");
    fund(a_eth.address, "2");
    fund(a_eth.address, "100.25", {"--token", "USDT"});
    // The smallest DAI unit at 18 decimals must come back digit for digit.
    fund(a_eth.address, "0.000000000000000001", {"--token", "DAI"});

    const auto btc = lookup(a_btc.address);
    EXPECT_EQ(btc["balance"], "1.5");
    EXPECT_EQ(btc["tokenBalances"], nlohmann::json::array());
    // Only the native coin counts here; for the ethereum wallet below, ether plus DAI and USDT
    // make 3.
    EXPECT_EQ(btc["totalAssets"], 1);
    ASSERT_EQ(btc["transactions"].size(), 1U);
    EXPECT_EQ(btc["transactions"][0]["to"], a_btc.address);
    EXPECT_EQ(btc["transactions"][0]["value"], "1.5");
    EXPECT_TRUE(std::regex_match(btc["transactions"][0]["hash"].get<std::string>(),
                                 std::regex("[0-9a-f]{64}")));

    // Looked up in lower case, an Ethereum address still answers in its checksummed form.
    std::string lower = a_eth.address;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto eth = lookup(lower);
    EXPECT_EQ(eth["balance"], "2");
    // Tokens are listed by symbol, DAI before USDT.
    EXPECT_EQ(eth["tokenBalances"],
              nlohmann::json::parse(R"([{"symbol":"DAI","balance":"0.000000000000000001"},
                                                               {"symbol":"USDT","balance":"100.25"}])"));
    EXPECT_EQ(eth["totalAssets"], 3);
    ASSERT_EQ(eth["transactions"].size(), 1U) << "token transfers are not reported as ether";
    EXPECT_EQ(eth["transactions"][0]["to"], a_eth.address);
    EXPECT_TRUE(std::regex_match(eth["transactions"][0]["hash"].get<std::string>(),
                                 std::regex("0x[0-9a-f]{64}")));

    // An address never funded reports "0" and no transfers.
    const auto empty = lookup(b_btc.address);
    EXPECT_EQ(empty["balance"], "0");
    EXPECT_EQ(empty["transactions"], nlohmann::json::array());
    EXPECT_EQ(lookup("bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4")["error"],
              "Invalid Bitcoin address: it belongs to mainnet, this service uses regtest");
}

TEST_F(Ledger, FundRefusesWhatItCannotCreditAndChangesNothing) {
    // A bad address, zero, negative, nine decimals, non-numeric text, a token on bitcoin, a
    // lower-case symbol, ETH as a token and a missing amount.
    const std::vector<std::vector<std::string>> refused{
        {"fund", "bcrt1qnotanaddress", "1"},
        {"fund", a_btc.address, "0"},
        {"fund", a_btc.address, "-2"},
        {"fund", a_btc.address, "0.123456789"},
        {"fund", a_btc.address, "lots"},
        {"fund", a_btc.address, "1", "--token", "USDT"},
        {"fund", a_eth.address, "1", "--token", "usdt"},
        {"fund", a_eth.address, "1", "--token", "ETH"},
        {"fund", a_btc.address},
    };
    for (const auto& args : refused) {
        const auto result = s.command(args);
        EXPECT_NE(result.exit_code, 0) << args[2];
        EXPECT_FALSE(result.err.empty());
    }
    // No refused command credited anything: no bitcoin transfer and only ether among the ethereum
    // assets.
    EXPECT_EQ(lookup(a_btc.address)["transactions"].size(), 0U);
    EXPECT_EQ(lookup(a_eth.address)["totalAssets"], 1);
}

TEST_F(Ledger, SendsApplyExactlyOrNotAtAll) {
    fund(a_btc.address, "1");
    fund(a_eth.address, "2");
    struct Case {
        const char* name;
        const Account* who;
        const Wallet* from;
        const char* function;
        std::string to;
        std::string amount;  // JSON text
        std::string error;   // part of the refusal; "" for a payment
        std::string a_btc_after, b_btc_after, a_eth_after, b_eth_after;
    };
    const char* btc = "send-btc-transaction";
    const char* eth = "send-eth-transaction";
    std::string b_eth_lower = b_eth.address;
    for (auto& c : b_eth_lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string b_eth_bad = b_eth.address;  // one letter put in upper case breaks the checksum
    // The first lower-case letter after "0x" is raised to upper case, so the EIP-55 mixed case no
    // longer matches.
    for (std::size_t i = 2; i < b_eth_bad.size(); ++i) {
        if (std::islower(static_cast<unsigned char>(b_eth_bad[i])) != 0) {
            b_eth_bad[i] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(b_eth_bad[i])));
            break;
        }
    }
    std::string b_btc_bad = b_btc.address;
    // Swapping the last character between q and p changes the bech32 checksum.
    b_btc_bad.back() = b_btc_bad.back() == 'q' ? 'p' : 'q';
    // Balances carry over from case to case. Bitcoin fee 0.00001: 1 - 0.25 - 0.00001 = 0.74999, so
    // sending 0.74999 needs 0.75 and is refused, while 0.74998 leaves 0 and bob has 0.99998. Ether
    // fee 0.00042: 2 - 0.5 - 0.00042 = 1.49958; sending 1e-18 gives 1.499159999999999999; bob's
    // 0.49958 back leaves him 1e-18.
    const std::vector<Case> cases{
        {"valid bitcoin payment", &alice, &a_btc, btc, b_btc.address, "0.25", "", "0.74999", "0.25",
         "2", "0"},
        {"ethereum address to bitcoin", &alice, &a_btc, btc, b_eth.address, "0.1",
         "Invalid Bitcoin address", "0.74999", "0.25", "2", "0"},
        {"bad bech32 checksum", &alice, &a_btc, btc, b_btc_bad, "0.1", "valid checksum", "0.74999",
         "0.25", "2", "0"},
        {"mainnet address", &alice, &a_btc, btc, "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
         "0.1", "belongs to mainnet", "0.74999", "0.25", "2", "0"},
        {"zero", &alice, &a_btc, btc, b_btc.address, "0", "greater than 0", "0.74999", "0.25", "2",
         "0"},
        {"negative", &alice, &a_btc, btc, b_btc.address, "-0.1", "greater than 0", "0.74999",
         "0.25", "2", "0"},
        {"nine decimals", &alice, &a_btc, btc, b_btc.address, "0.000000001",
         "more than 8 decimal places", "0.74999", "0.25", "2", "0"},
        {"amount as text", &alice, &a_btc, btc, b_btc.address, "\"0.1\"", "amount must be a number",
         "0.74999", "0.25", "2", "0"},
        {"amount plus fee over balance", &alice, &a_btc, btc, b_btc.address, "0.74999",
         "Insufficient balance", "0.74999", "0.25", "2", "0"},
        {"everything but the fee", &alice, &a_btc, btc, b_btc.address, "0.74998", "", "0",
         "0.99998", "2", "0"},
        {"someone else's wallet", &alice, &b_btc, btc, a_btc.address, "0.1", "Wallet not found",
         "0", "0.99998", "2", "0"},
        {"bitcoin wallet through the ethereum function", &alice, &a_btc, eth, b_eth.address, "0.1",
         "Only Ethereum wallets can send here", "0", "0.99998", "2", "0"},
        {"valid ether payment", &alice, &a_eth, eth, b_eth.address, "0.5", "", "0", "0.99998",
         "1.49958", "0.5"},
        {"all lower-case recipient", &alice, &a_eth, eth, b_eth_lower, "1e-18", "", "0", "0.99998",
         "1.499159999999999999", "0.500000000000000001"},
        {"bad EIP-55 checksum", &alice, &a_eth, eth, b_eth_bad, "0.1", "checksum", "0", "0.99998",
         "1.499159999999999999", "0.500000000000000001"},
        {"nineteen decimals", &alice, &a_eth, eth, b_eth.address, "0.0000000000000000001",
         "more than 18 decimal places", "0", "0.99998", "1.499159999999999999",
         "0.500000000000000001"},
        {"bitcoin address to ethereum", &alice, &a_eth, eth, b_btc.address, "0.1",
         "Invalid Ethereum address", "0", "0.99998", "1.499159999999999999",
         "0.500000000000000001"},
        {"bob pays back", &bob, &b_eth, eth, a_eth.address, "0.49958", "", "0", "0.99998",
         "1.998739999999999999", "0.000000000000000001"},
    };
    for (const auto& c : cases) {
        const auto reply = send(*c.who, *c.from, c.to, c.amount, c.function);
        if (c.error.empty()) {
            EXPECT_FALSE(reply.contains("error")) << c.name << ": " << reply.dump();
            const auto hash = reply.value("transaction_hash", "");
            // Ether hashes carry a 0x prefix, bitcoin hashes do not.
            const bool ether = std::string(c.function) == eth;
            EXPECT_TRUE(
                std::regex_match(hash, std::regex(ether ? "0x[0-9a-f]{64}" : "[0-9a-f]{64}")))
                << c.name << hash;
        } else {
            // Only part of the message is expected, matched as a substring.
            EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos)
                << c.name << ": " << reply.dump();
            EXPECT_FALSE(reply.contains("transaction_hash")) << c.name;
        }
        // All four balances are checked after every case, so a refusal that moved anything fails
        // here.
        EXPECT_EQ(balance(a_btc.address), c.a_btc_after) << c.name;
        EXPECT_EQ(balance(b_btc.address), c.b_btc_after) << c.name;
        EXPECT_EQ(balance(a_eth.address), c.a_eth_after) << c.name;
        EXPECT_EQ(balance(b_eth.address), c.b_eth_after) << c.name;
    }
}

TEST_F(Ledger, APaymentBetweenTwoWalletsShowsOnBothSides) {
    fund(a_eth.address, "1");
    const auto hash = send(alice, a_eth, b_eth.address, "0.3", "send-eth-transaction")
                          .value("transaction_hash", "");
    ASSERT_FALSE(hash.empty());
    // The newest entry on both sender and recipient is this payment.
    for (const auto* address : {&a_eth.address, &b_eth.address}) {
        const auto transactions = lookup(*address)["transactions"];
        ASSERT_FALSE(transactions.empty());
        EXPECT_EQ(
            transactions[0],
            (nlohmann::json{
                {"hash", hash}, {"from", a_eth.address}, {"to", b_eth.address}, {"value", "0.3"}}))
            << "newest first";
    }
    // Alice has the funding and the payment; bob only the payment.
    EXPECT_EQ(lookup(a_eth.address)["transactions"].size(), 2U);
    EXPECT_EQ(lookup(b_eth.address)["transactions"].size(), 1U);
}

TEST_F(Ledger, ConcurrentSendsFromOneWalletNeverOverdraw) {
    fund(a_btc.address, "1");
    // Each payment costs 0.10001 with the fee: nine fit into 1 BTC, the tenth does not.
    constexpr int kSenders = 12;
    std::barrier start(kSenders);
    std::vector<nlohmann::json> replies(kSenders);
    std::vector<std::thread> threads;
    const auto body = R"({"wallet_id":")" + a_btc.id + R"(","to_address":")" + b_btc.address +
                      R"(","amount":0.1})";
    // Made once and then only read by all threads.
    const auto headers = s.as(alice);
    for (int i = 0; i < kSenders; ++i) {
        threads.emplace_back([&, i] {
            // A separate client per thread puts each request on its own connection.
            HttpClient client("127.0.0.1", s.port());
            // The barrier releases all twelve threads together, so the requests overlap as much as
            // possible.
            start.arrive_and_wait();
            replies[static_cast<std::size_t>(i)] =
                client.send("POST", "/functions/v1/send-btc-transaction", headers, body).json();
        });
    }
    for (auto& t : threads) t.join();

    std::set<std::string> hashes;
    int refused = 0;
    for (const auto& reply : replies) {
        if (reply.contains("transaction_hash")) {
            hashes.insert(reply["transaction_hash"].get<std::string>());
        } else {
            EXPECT_NE(reply.value("error", "").find("Insufficient balance"), std::string::npos)
                << reply.dump();
            ++refused;
        }
    }
    EXPECT_EQ(hashes.size(), 9U);
    EXPECT_EQ(refused, kSenders - 9);
    // 1 - 9 × 0.10001 = 0.09991 stays with alice; bob gets 9 × 0.1 = 0.9.
    EXPECT_EQ(balance(a_btc.address), "0.09991");
    EXPECT_EQ(balance(b_btc.address), "0.9");
    EXPECT_EQ(lookup(b_btc.address)["transactions"].size(), 9U);
}

}  // namespace
}  // namespace tolvane::server::testing
