/*
 * Serves QR images as PNGs built from the query alone. The size parameter is split at its first
 * 'x' into two side lengths, each checked by side, and data is checked for presence and length
 * before qr_png renders it. Any bad input answers 400 with plain text.
 */
#include <charconv>

#include "server/src/qr/qr_png.h"
#include "server/src/routes/functions_routes.h"

namespace tolvane::server::routes {

namespace {

constexpr int kMinSide = 10;
constexpr int kMaxSide = 1000;
constexpr const char* kDefaultSize = "200x200";
constexpr std::size_t kMaxData = 4096;

// Accepts only a whole decimal from kMinSide to kMaxSide: "200px" fails because from_chars stops
// before the end, and "-5" parses but is below the range.
std::optional<int> side(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < kMinSide ||
        value > kMaxSide) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Open to any page without credentials, like the public QR services the client can also
// use: it reads nothing but its query.
http::Response create_qr_code(ServiceContext&, const http::Request& request) {
    const auto size = request.param("size").value_or(kDefaultSize);
    // For "300x150" the split gives 300 and 150; "200X200" has no lowercase x, and "200x200x5"
    // leaves "200x5" as the height, so both are refused.
    const auto x = size.find('x');
    const auto width =
        x == std::string::npos ? std::nullopt : side(std::string_view(size).substr(0, x));
    const auto height =
        x == std::string::npos ? std::nullopt : side(std::string_view(size).substr(x + 1));
    if (!width || !height) {
        return http::Response::text(400, "size must be WIDTHxHEIGHT, each from " +
                                             std::to_string(kMinSide) + " to " +
                                             std::to_string(kMaxSide) + " pixels (e.g. 200x200)");
    }
    const auto data = request.param("data").value_or("");
    if (data.empty()) return http::Response::text(400, "data is required: the text to encode");
    if (data.size() > kMaxData) return http::Response::text(400, "data is too long for a QR code");

    auto png = qr::qr_png(data, *width, *height);
    // qr_png can still refuse data within kMaxData; its message becomes the 400 text.
    if (!png.ok()) return http::Response::text(400, png.error());
    http::Response r{200, "image/png", std::move(png.value()), {}};
    r.set_header("Cache-Control", "public, max-age=86400");
    return r;
}

}  // namespace tolvane::server::routes
