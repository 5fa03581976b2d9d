/*
 * Lends connections to the pool's file: a lease reuses the most recently returned idle connection,
 * or else opens a new one.
 */
#include "server/src/db/pool.h"

namespace tolvane::server::db {

Pool::Lease Pool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return {*this, std::move(c)};
        }
    }
    // Opened after the lock is dropped, so a slow open does not hold up threads returning or
    // taking connections.
    return {*this, std::make_unique<Connection>(file_)};
}

void Pool::give_back(std::unique_ptr<Connection> c) {
    c->release();
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
}

}  // namespace tolvane::server::db
