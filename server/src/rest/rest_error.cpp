/*
 * Renders a RestError as a JSON body with code, details, hint and message under its status,
 * writing an absent details or hint as null.
 */
#include "server/src/rest/rest_error.h"

namespace tolvane::server::rest {

namespace {
nlohmann::json or_null(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}
}  // namespace

http::Response error_response(const RestError& error) {
    auto response = http::Response::json(error.status, {{"code", error.code},
                                                        {"details", or_null(error.details)},
                                                        {"hint", or_null(error.hint)},
                                                        {"message", error.message}});
    // Refused tokens (PGRST301, PGRST303) say why in the standard challenge as well.
    if (error.status == 401 && error.code.starts_with("PGRST30")) {
        response.set_header("WWW-Authenticate",
                            "Bearer error=\"invalid_token\", error_description=\"" + error.message + "\"");
    }
    return response;
}

}  // namespace tolvane::server::rest
