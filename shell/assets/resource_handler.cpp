/*
 * Resolves a target through request_path and store_key, then tries four keys in order and answers
 * from the first that decompresses.
 */
#include "shell/assets/resource_handler.h"

#include <array>

#include "shell/assets/content_type.h"
#include "shell/assets/request_path.h"

namespace tolvane {

ResourceResponse handle_resource_request(const AssetStore& store, std::string_view target) {
    const std::string path = request_path(target);
    const std::string key = store_key(path);
    const std::array candidates{key, key + ".html", key + "/index.html",
                                std::string{"/index.html"}};
    for (const std::string& candidate : candidates) {
        if (auto body = store.lookup(candidate)) {
            // The type comes from the requested path, not the matching key: "/docs" served from
            // "/docs.html" has no extension and gets text/html.
            std::string type{content_type_for(path, *body)};
            return {200, std::move(type), std::move(*body)};
        }
    }
    constexpr std::string_view kNotFound = "Not Found";
    return {404, "text/plain", {kNotFound.begin(), kNotFound.end()}};
}

}  // namespace tolvane
