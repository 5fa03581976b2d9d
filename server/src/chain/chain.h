#pragma once

#include <optional>
#include <string_view>

namespace tolvane::server::chain {

/// The two chains of the local ledger, with their currency and its decimal places.
enum class Chain { bitcoin, ethereum };

struct ChainInfo {
    std::string_view wallet_type;  // "bitcoin" / "ethereum", as in user_wallets
    std::string_view name;         // for texts shown to users
    std::string_view currency;     // native asset symbol
    int decimals;
};

const ChainInfo& info(Chain chain);
/// The chain of a wallet type text, or nullopt.
std::optional<Chain> chain_of_wallet_type(std::string_view wallet_type);

/// Which Bitcoin network addresses and exported keys are made for.
enum class BitcoinNetwork { mainnet, testnet, regtest };

struct NetworkInfo {
    std::string_view name;  // "mainnet", "testnet", "regtest"
    std::string_view hrp;   // bech32 human-readable part
    unsigned char wif_prefix;
};

const NetworkInfo& info(BitcoinNetwork network);
std::optional<BitcoinNetwork> network_named(std::string_view name);

}  // namespace tolvane::server::chain
