#pragma once

#include <string>
#include <variant>

#include "server/src/app/service_context.h"
#include "server/src/http/message.h"
#include "server/src/rest/actor.h"
#include "server/src/rest/query.h"
#include "server/src/rest/rest_error.h"

// What every table request settles before it touches rows: table, schema profile, answer
// media type, actor, query and return preference.
namespace tolvane::server::routes {

struct TableRequest {
    const rest::Table* table;
    rest::Actor actor;
    rest::Query query;
    bool single_object;      // Accept: application/vnd.pgrst.object+json
    bool profile_named;      // the request named the schema, so the answer names it too
    std::string returning;   // Prefer return=…, "" when not given
};

std::variant<TableRequest, rest::RestError> table_request(const ServiceContext& context,
                                                          const http::Request& request, bool write);

/// The answer for `count` rows already written as a JSON array into `rows`: the array with
/// Content-Range, or the single object (406 PGRST116 unless exactly one row).
http::Response rows_response(const TableRequest& t, int status, std::string rows, std::size_t count);

/// Headers every answer of a table request carries (Content-Profile, Preference-Applied).
void finish(const TableRequest& t, http::Response& response);

}  // namespace tolvane::server::routes
