/*
 * Settles, for each rest/v1 table request, what every handler needs before it touches rows, and
 * shapes the row answers. table_request checks in a fixed order (table 404, schema profile 406,
 * Accept 406, actor, query) and returns the first refusal it meets. rows_response turns a JSON
 * array into either the array with Content-Range or one bare object. finish then adds the headers
 * that echo the profile and the applied return preference.
 */
#include "server/src/routes/rest_request.h"

#include <algorithm>
#include <string_view>

namespace tolvane::server::routes {

namespace {

constexpr std::string_view kObjectType = "application/vnd.pgrst.object+json";

std::string trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return std::string(s.substr(begin, s.find_last_not_of(" \t") - begin + 1));
}

// Media types by name only; parameters such as ";q=0.9" do not change the choice.
std::variant<bool, rest::RestError> wants_single_object(const std::string& accept) {
    // An empty or blank Accept means the JSON array.
    if (trimmed(accept).empty()) return false;
    bool list = false;
    size_t start = 0;
    // Using <= lets the last item, which has no comma after it, be read: when find returns npos,
    // end becomes the size and start moves past it, which ends the loop.
    while (start <= accept.size()) {
        const auto end = std::min(accept.find(',', start), accept.size());
        const auto item = std::string_view(accept).substr(start, end - start);
        const auto type = trimmed(item.substr(0, item.find(';')));
        // The object type wins wherever it appears, so "application/json,
        // application/vnd.pgrst.object+json" asks for one object, while "text/html" alone matches
        // nothing and gets 406.
        if (type == kObjectType) return true;
        if (type == "application/json" || type == "*/*" || type == "application/*") list = true;
        start = end + 1;
    }
    if (list) return false;
    return rest::RestError{406, "PGRST107", "None of these media types are available: " + accept};
}

std::string return_preference(const std::string& prefer) {
    size_t start = 0;
    while (start <= prefer.size()) {
        const auto end = std::min(prefer.find(',', start), prefer.size());
        const auto item = trimmed(std::string_view(prefer).substr(start, end - start));
        if (item == "return=representation" || item == "return=minimal" ||
            item == "return=headers-only") {
            // Returns the text after "return=" of the first recognised item, e.g. "minimal"; other
            // Prefer items are skipped.
            return item.substr(7);
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

std::variant<TableRequest, rest::RestError> table_request(const ServiceContext& context,
                                                          const http::Request& request, bool write) {
    const auto& name = request.path_params.at(0);
    const auto* table = rest::find_table(name);
    if (table == nullptr) {
        return rest::RestError{404, "PGRST205",
                               "Could not find the table 'public." + name + "' in the schema cache"};
    }
    // Writes name their schema in Content-Profile and reads name it in Accept-Profile; only
    // "public" or no header passes.
    const auto profile = request.header(write ? "content-profile" : "accept-profile");
    if (!profile.empty() && profile != "public") {
        return rest::RestError{406, "PGRST106", "The schema must be one of the following: public"};
    }
    auto single = wants_single_object(request.header("accept"));
    if (auto* error = std::get_if<rest::RestError>(&single)) return *error;

    auto actor = rest::actor_of(context, request);
    if (auto* error = std::get_if<rest::RestError>(&actor)) return *error;
    auto query = rest::parse_query(*table, request);
    if (auto* error = std::get_if<rest::RestError>(&query)) return *error;

    // returning is read only for writes, so a read never gets Preference-Applied.
    return TableRequest{table,
                        std::get<rest::Actor>(std::move(actor)),
                        std::get<rest::Query>(std::move(query)),
                        std::get<bool>(single),
                        !profile.empty(),
                        write ? return_preference(request.header("prefer")) : std::string()};
}

http::Response rows_response(const TableRequest& t, int status, std::string rows, std::size_t count) {
    if (t.single_object) {
        // Zero rows is refused as well as many, with the count in the detail.
        if (count != 1) {
            return rest::error_response({406, "PGRST116",
                                         "JSON object requested, multiple (or no) rows returned",
                                         "The result contains " + std::to_string(count) + " rows"});
        }
        // The array holds exactly one object: drop the brackets.
        http::Response r{status, std::string(kObjectType) + "; charset=utf-8",
                         rows.substr(1, rows.size() - 2), {}};
        return r;
    }
    http::Response r{status, "application/json; charset=utf-8", std::move(rows), {}};
    const auto first = t.query.offset.value_or(0);
    r.set_header("Content-Range", count == 0 ? "*/*"
                                             : std::to_string(first) + "-" +
                                                   std::to_string(first + static_cast<std::int64_t>(count) - 1) + "/*");
    return r;
}

void finish(const TableRequest& t, http::Response& response) {
    if (t.profile_named) response.set_header("Content-Profile", "public");
    if (!t.returning.empty()) response.set_header("Preference-Applied", "return=" + t.returning);
}

}  // namespace tolvane::server::routes
