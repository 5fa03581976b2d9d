#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::server::rest {

enum class ColumnType { uuid, text, numeric, timestamp };

struct Column {
    std::string_view name;
    ColumnType type;
    bool exposed = true;     // false: never read, written or filtered through REST
    bool generated = false;  // set by the service on insert (id, created_at)
    bool required = false;   // NOT NULL without a default
    std::vector<std::string_view> allowed = {};  // CHECK (column IN (…)); empty = any
};

/// Which rows a signed-in caller may touch; the anon role gets none, the service role all.
enum class Access { none, own, own_or_admin };

struct Table {
    std::string_view name;
    std::vector<Column> columns;
    Access read;
    Access insert;
    Access remove;
    std::vector<std::string_view> unique_key;  // besides the id
    std::string_view unique_constraint;

    /// A column by name; hidden columns count as absent.
    [[nodiscard]] const Column* exposed_column(std::string_view name) const;
};

/// The owner column every row rule compares with the caller.
inline constexpr std::string_view kOwnerColumn = "user_id";

/// The tables served under rest/v1, or nullptr.
const Table* find_table(std::string_view name);

}  // namespace tolvane::server::rest
