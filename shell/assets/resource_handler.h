#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets/asset_store.h"

namespace tolvane {

struct ResourceResponse {
    int status;
    std::string content_type;
    std::vector<std::uint8_t> body;
};

/// Answers a request of the page to the application origin from `store`.
///
/// `target` is the origin-form request target: the path with any query and fragment
/// ("/assets/app.js?v=1#top"). The key is tried as it is, then with ".html", then with
/// "/index.html", and finally "/index.html" itself; the first entry that decompresses wins and is
/// answered with status 200, its body unchanged and the type `content_type_for()` gives for the
/// requested path. A store without "/index.html" can miss every fallback: that is answered with
/// 404 "text/plain" "Not Found". Throws only std::bad_alloc; safe to call from any thread.
[[nodiscard]] ResourceResponse handle_resource_request(const AssetStore& store,
                                                       std::string_view target);

}  // namespace tolvane
