/*
 * Holds constant tables for the two chains and the three Bitcoin networks, indexed by each enum's
 * underlying value, so the row order must match the enumerator order. The lookups by text scan a
 * table and turn the index of the matching row back into the enum.
 */
#include "server/src/chain/chain.h"

#include <array>

namespace tolvane::server::chain {

namespace {

constexpr std::array<ChainInfo, 2> kChains{{
    {"bitcoin", "Bitcoin", "BTC", 8},
    {"ethereum", "Ethereum", "ETH", 18},
}};

constexpr std::array<NetworkInfo, 3> kNetworks{{
    {"mainnet", "bc", 0x80},
    {"testnet", "tb", 0xef},
    {"regtest", "bcrt", 0xef},
}};

}  // namespace

const ChainInfo& info(Chain chain) { return kChains[static_cast<std::size_t>(chain)]; }

// The match is exact and case-sensitive, and unknown text gives nullopt.
std::optional<Chain> chain_of_wallet_type(std::string_view wallet_type) {
    for (std::size_t i = 0; i < kChains.size(); ++i) {
        if (kChains[i].wallet_type == wallet_type) return static_cast<Chain>(i);
    }
    return std::nullopt;
}

const NetworkInfo& info(BitcoinNetwork network) {
    return kNetworks[static_cast<std::size_t>(network)];
}

std::optional<BitcoinNetwork> network_named(std::string_view name) {
    for (std::size_t i = 0; i < kNetworks.size(); ++i) {
        if (kNetworks[i].name == name) return static_cast<BitcoinNetwork>(i);
    }
    return std::nullopt;
}

}  // namespace tolvane::server::chain
