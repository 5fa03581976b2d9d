#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::server::functions {

/// A request body that is a JSON object, with the spelling of each top-level number.
struct JsonBody {
    nlohmann::json object;
    std::map<std::string, std::string> number_texts;
};

/// Parses `text`; nullopt when it is not JSON or not an object.
std::optional<JsonBody> parse_json_body(std::string_view text);

}  // namespace tolvane::server::functions
