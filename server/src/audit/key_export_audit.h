#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/src/db/connection.h"

namespace tolvane::server::audit {

/// One private-key export request, allowed or refused. Never holds key material.
struct KeyExportEvent {
    std::string function;                  // "decrypt-wallet-key" / "admin-decrypt-wallet"
    std::optional<std::string> caller_id;  // none when no signed-in user called
    bool caller_is_admin = false;
    std::string wallet_id;                      // as requested (bounded)
    std::optional<std::string> named_owner_id;  // the userId an admin request named
    std::string outcome;                        // "allowed" or "refused: <reason>"
};

struct KeyExportRow {
    std::string at;
    std::optional<std::string> caller_email;
    KeyExportEvent event;
};

/// The key_export_audit table. `record` commits on its own (autocommit) so a refusal is
/// kept whatever happens after it. SqlError escapes.
void record(db::Connection& c, const KeyExportEvent& event, std::int64_t now_micros);
/// Every row, oldest first, with the caller's e-mail where the account still exists.
std::vector<KeyExportRow> list(db::Connection& c);

}  // namespace tolvane::server::audit
