#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "server/src/auth/password_hasher.h"
#include "server/src/chain/amount.h"

namespace tolvane::server {

/// Everything `serve` can be told. Defaults are the shipped behaviour.
struct Settings {
    std::filesystem::path data_dir;
    int port = 54321;
    /// "http://127.0.0.1:<port>", fixed once the listener is bound.
    std::string service_url;
    bool require_confirmation = false;
    std::int64_t access_token_seconds = 3600;
    std::int64_t refresh_reuse_seconds = 10;
    std::size_t password_min_length = 6;
    auth::HashCost hash_cost = auth::HashCost::standard();
    std::size_t max_body_bytes = 1024 * 1024;
    std::size_t worker_threads = 32;
    // Password sign-in attempts allowed per window, counted per e-mail and per address.
    int sign_in_limit_per_email = 10;
    int sign_in_limit_per_address = 60;
    std::int64_t sign_in_window_seconds = 60;
    // Fees a payment burns on top of its amount, in base units: 0.00001 BTC, and 0.00042
    // ETH (the estimate the send dialog shows, so its "Max" leaves exactly enough).
    chain::Units btc_fee = 1'000;
    chain::Units eth_fee = 420'000'000'000'000;
};

}  // namespace tolvane::server
