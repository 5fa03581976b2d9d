#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/src/db/connection.h"

namespace tolvane::server::db {

/// Hands out connections to request threads; a lease returns its connection when it ends.
/// Thread-safe. Connections are opened on demand and kept for reuse.
class Pool {
public:
    explicit Pool(std::filesystem::path file) : file_(std::move(file)) {}

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
        ~Lease() {
            if (c_) pool_->give_back(std::move(c_));
        }
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        Pool* pool_;
        std::unique_ptr<Connection> c_;
    };

    Lease acquire();

private:
    void give_back(std::unique_ptr<Connection> c);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tolvane::server::db
