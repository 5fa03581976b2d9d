#include "server/src/db/migrations.h"

#include <array>
#include <string>

#include "server/src/db/migrations/list.h"

namespace tolvane::server::db {

std::span<const Migration> all_migrations() {
    static const std::array kAll{migrations::k0001InitialSchema, migrations::k0002LedgerAndAudit};
    return kAll;
}

void migrate(Connection& c) {
    const auto steps = all_migrations();
    auto version = [&c] {
        auto& q = c.prepare("PRAGMA user_version");
        q.step();
        const auto v = q.integer(0);
        q.reset();
        return v;
    };
    for (const auto& m : steps) {
        // The version is read inside the step's transaction, so two processes starting on
        // the same fresh database cannot both apply it.
        in_transaction(c, [&] {
            const auto current = version();
            if (current > steps.back().version) {
                throw SqlError{0, "the database was written by a newer tolvane-server (schema version " +
                                      std::to_string(current) + ")"};
            }
            if (current >= m.version) return;
            c.execute(m.sql);
            c.execute("PRAGMA user_version = " + std::to_string(m.version));
        });
    }
}

}  // namespace tolvane::server::db
