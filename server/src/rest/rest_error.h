#pragma once

#include <optional>
#include <string>

#include "server/src/http/message.h"

namespace tolvane::server::rest {

/// A refusal in the database interface's format: {"code","details","hint","message"}.
struct RestError {
    int status;
    std::string code;
    std::string message;
    std::optional<std::string> details = std::nullopt;
    std::optional<std::string> hint = std::nullopt;
};

http::Response error_response(const RestError& error);

}  // namespace tolvane::server::rest
