/*
 * End-to-end tests of the wallet functions. For each chain and Bitcoin network, one case asks
 * generate-wallet for a wallet on a fresh service. It checks that the REST listing shows the row
 * without its key columns and that the address has the chain's form. It then exports the key with
 * decrypt-wallet-key, checks that the imported key derives the same address, and scans every
 * database file for the key's raw bytes, its hex form and its export text. The second test makes
 * eight wallets for one user and requires eight distinct, non-empty addresses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "server/src/chain/addresses.h"
#include "server/src/chain/bech32.h"
#include "server/src/chain/key_export.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

using chain::BitcoinNetwork;
using chain::Chain;

// Reads the whole file as raw bytes.
std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every byte the database keeps on disk, journal included.
std::string database_bytes(const std::filesystem::path& data) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        // The prefix takes the database file together with its side files.
        if (entry.path().filename().string().starts_with("tolvane.db"))
            all += file_bytes(entry.path());
    }
    return all;
}

TEST(WalletGeneration, MakesRealKeysWhoseAddressesAndExportsAgreeAndStoresThemSealed) {
    struct Case {
        std::string type;
        Chain chain;
        BitcoinNetwork network;
        std::vector<std::string> init_options;
    };
    // The third case starts the service with the testnet option, so the address is checked against
    // testnet's prefix.
    const std::vector<Case> cases{
        {"bitcoin", Chain::bitcoin, BitcoinNetwork::regtest, {}},
        {"ethereum", Chain::ethereum, BitcoinNetwork::regtest, {}},
        {"bitcoin", Chain::bitcoin, BitcoinNetwork::testnet, {"--bitcoin-network", "testnet"}},
    };
    for (const auto& c : cases) {
        // A new service for each case means the listing below finds exactly the one wallet just
        // made.
        LocalService s({}, c.init_options);
        const auto alice = s.sign_up("alice@example.com");
        const auto made = s.function("generate-wallet", s.as(alice),
                                     nlohmann::json{{"walletType", c.type}}.dump());
        ASSERT_EQ(made.status, 200) << made.body;
        const auto id = made.json()["id"].get<std::string>();
        const auto address = made.json()["address"].get<std::string>();

        // The row is listed through REST without its key columns.
        const auto rows = s.get("/rest/v1/user_wallets?select=*", s.as(alice)).json();
        ASSERT_EQ(rows.size(), 1U) << c.type;
        EXPECT_EQ(rows[0]["id"], id);
        EXPECT_EQ(rows[0]["user_id"], alice.id);
        EXPECT_EQ(rows[0]["wallet_type"], c.type);
        EXPECT_EQ(rows[0]["address"], address);
        EXPECT_FALSE(rows[0].contains("encrypted_private_key") || rows[0].contains("key_nonce"));

        // The address has its chain's form: P2WPKH on the data folder's network, or EIP-55.
        if (c.chain == Chain::bitcoin) {
            // A witness version of 0 with a 20-byte program decoded under the network's prefix is
            // the P2WPKH form.
            const auto witness = chain::decode_segwit_address(chain::info(c.network).hrp, address);
            ASSERT_TRUE(witness) << address;
            EXPECT_EQ(witness->version, 0);
            EXPECT_EQ(witness->program.size(), 20U);
        } else {
            // Dropping the first two characters and applying the EIP-55 casing again must
            // reproduce the address, so the returned address already carries its checksum casing.
            EXPECT_EQ(
                chain::eip55(chain::ledger_address(c.chain, address, c.network).value().substr(2)),
                address);
        }

        // The exported key derives the wallet's address.
        const auto exported =
            s.function("decrypt-wallet-key", s.as(alice), nlohmann::json{{"walletId", id}}.dump());
        ASSERT_EQ(exported.status, 200) << exported.body;
        const auto text = exported.json()["privateKey"].get<std::string>();
        const auto key = chain::import_private_key(text, c.chain, c.network);
        ASSERT_TRUE(key) << c.type;
        EXPECT_EQ(chain::address_of(*key, c.chain, c.network), address);

        // Nowhere on disk is the key in clear: not its bytes, its hex or its export form.
        const auto raw = std::string(reinterpret_cast<const char*>(key->bytes().data()), 32);
        const auto disk = database_bytes(s.data());
        EXPECT_EQ(disk.find(raw), std::string::npos) << c.type;
        EXPECT_EQ(disk.find(chain::to_hex(raw)), std::string::npos) << c.type;
        EXPECT_EQ(disk.find(text), std::string::npos) << c.type;
    }
}

TEST(WalletGeneration, EveryWalletHasItsOwnKey) {
    LocalService s;
    const auto alice = s.sign_up("alice@example.com");
    std::set<std::string> addresses;
    // Four rounds of two types make eight wallets.
    for (int i = 0; i < 4; ++i) {
        for (const auto* type : {"bitcoin", "ethereum"}) {
            const auto made = s.function("generate-wallet", s.as(alice),
                                         nlohmann::json{{"walletType", type}}.dump());
            // A missing address is counted as "", which the check below catches.
            addresses.insert(made.json().value("address", ""));
        }
    }
    EXPECT_EQ(addresses.size(), 8U);
    EXPECT_FALSE(addresses.contains(""));
}

}  // namespace
}  // namespace tolvane::server::testing
