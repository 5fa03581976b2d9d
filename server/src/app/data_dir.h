#pragma once

#include <filesystem>
#include <string>

#include "server/src/chain/chain.h"
#include "shell/result.h"

namespace tolvane::server {

/// What a data folder holds besides the database.
struct DataDirContents {
    std::string jwt_secret;
    std::string key_encryption_key;  // 64 hex digits (256 bits)
    std::string anon_key;
    std::string service_role_key;
    int port = 0;
    /// Fixed at init: the wallets' addresses and exported keys are made for it.
    chain::BitcoinNetwork bitcoin_network = chain::BitcoinNetwork::regtest;
};

/// The service's data folder: owner-only (0700) with owner-only files (0600).
namespace data_dir {

std::filesystem::path database_file(const std::filesystem::path& dir);

/// Creates the folder with fresh secrets and the two API keys for a service on `port`
/// whose Bitcoin wallets live on `network`. Fails when the folder already holds secrets.
Result<DataDirContents> create(const std::filesystem::path& dir, int port, chain::BitcoinNetwork network);
/// Reads an initialised folder; fails with a clear text when it is missing, incomplete,
/// not owned by this user or readable by others.
Result<DataDirContents> open(const std::filesystem::path& dir);
/// True when the folder exists and holds the secrets of `create`.
bool initialised(const std::filesystem::path& dir);

/// An exclusive lock on the folder, held until the object ends (or the process dies).
class Lock {
public:
    static Result<Lock> take(const std::filesystem::path& dir);
    Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Lock& operator=(Lock&&) = delete;
    ~Lock();

private:
    explicit Lock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace data_dir
}  // namespace tolvane::server
