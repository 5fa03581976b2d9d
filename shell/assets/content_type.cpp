/*
 * Picks the content type a resource is served with from its leading bytes and its request path.
 * sniff_content_type tries the fixed-offset signature table in order, then the EBML header, then
 * markup after leading whitespace. content_type_for_extension maps the text after the last dot
 * through a small exact-match table. content_type_for lets the path decide for ".svg", and
 * whenever sniffing finds nothing or only text/plain. Every returned type views a constexpr
 * literal, so it outlives the call.
 */
#include "shell/assets/content_type.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tolvane {
namespace {

using namespace std::string_view_literals;

// Bytes that must appear at a fixed offset; an empty part always matches.
struct Part {
    std::size_t offset = 0;
    std::string_view bytes;
};

// Matches only when both parts match, so the three RIFF entries, which share a first part, are
// told apart by their second part at offset 8.
struct Signature {
    std::string_view type;
    Part first;
    Part second;
};

// Checked in order: more specific entries (a container's sub-type) come before the general one.
constexpr std::array kSignatures{
    // Pictures
    Signature{"image/png", {0, "\x89PNG\r\n\x1A\n"sv}, {}},
    Signature{"image/jpeg", {0, "\xFF\xD8\xFF"sv}, {}},
    Signature{"image/gif", {0, "GIF87a"sv}, {}},
    Signature{"image/gif", {0, "GIF89a"sv}, {}},
    Signature{"image/webp", {0, "RIFF"sv}, {8, "WEBP"sv}},
    Signature{"image/tiff", {0, "II*\0"sv}, {}},
    Signature{"image/tiff", {0, "MM\0*"sv}, {}},
    // "BM" alone starts too many texts; the header's reserved words are zero.
    Signature{"image/bmp", {0, "BM"sv}, {6, "\0\0\0\0"sv}},
    Signature{"image/vnd.microsoft.icon", {0, "\0\0\1\0"sv}, {}},
    Signature{"image/avif", {4, "ftypavif"sv}, {}},
    Signature{"image/heif", {4, "ftypheic"sv}, {}},
    Signature{"image/jxl", {0, "\xFF\x0A"sv}, {}},
    Signature{"image/jxl", {0, "\0\0\0\x0CJXL \r\n\x87\n"sv}, {}},
    Signature{"image/vnd.adobe.photoshop", {0, "8BPS"sv}, {}},
    // Archives
    Signature{"application/zip", {0, "PK\3\4"sv}, {}},
    Signature{"application/zip", {0, "PK\5\6"sv}, {}},
    Signature{"application/zip", {0, "PK\7\x08"sv}, {}},
    Signature{"application/gzip", {0, "\x1F\x8B\x08"sv}, {}},
    Signature{"application/x-7z-compressed", {0, "7z\xBC\xAF\x27\x1C"sv}, {}},
    Signature{"application/vnd.rar", {0, "Rar!\x1A\x07"sv}, {}},
    Signature{"application/x-tar", {257, "ustar"sv}, {}},
    Signature{"application/x-bzip2", {0, "BZh"sv}, {}},
    Signature{"application/x-xz", {0, "\xFD\x37zXZ\0"sv}, {}},
    Signature{"application/zstd", {0, "\x28\xB5\x2F\xFD"sv}, {}},
    // Audio
    Signature{"audio/mpeg", {0, "ID3"sv}, {}},
    Signature{"audio/mpeg", {0, "\xFF\xFB"sv}, {}},
    Signature{"audio/mpeg", {0, "\xFF\xF3"sv}, {}},
    Signature{"audio/mpeg", {0, "\xFF\xF2"sv}, {}},
    Signature{"audio/ogg", {0, "OggS"sv}, {}},
    Signature{"audio/x-flac", {0, "fLaC"sv}, {}},
    Signature{"audio/wav", {0, "RIFF"sv}, {8, "WAVE"sv}},
    Signature{"audio/aiff", {0, "FORM"sv}, {8, "AIFF"sv}},
    Signature{"audio/midi", {0, "MThd"sv}, {}},
    Signature{"audio/amr", {0, "#!AMR"sv}, {}},
    Signature{"audio/mp4", {4, "ftypM4A "sv}, {}},
    // Video
    Signature{"video/quicktime", {4, "ftypqt  "sv}, {}},
    Signature{"video/mp4", {4, "ftyp"sv}, {}},
    Signature{"video/x-msvideo", {0, "RIFF"sv}, {8, "AVI "sv}},
    Signature{"video/x-flv", {0, "FLV\1"sv}, {}},
    Signature{"video/mpeg", {0, "\0\0\1\xBA"sv}, {}},
    Signature{"video/mpeg", {0, "\0\0\1\xB3"sv}, {}},
    // Documents
    Signature{"application/pdf", {0, "%PDF-"sv}, {}},
    Signature{"application/postscript", {0, "%!PS"sv}, {}},
    Signature{"application/rtf", {0, R"({\rtf)"sv}, {}},
    Signature{"application/wasm", {0, "\0asm"sv}, {}},
    // Fonts
    Signature{"font/woff", {0, "wOFF"sv}, {}},
    Signature{"font/woff2", {0, "wOF2"sv}, {}},
    Signature{"font/ttf", {0, "\0\1\0\0\0"sv}, {}},
    Signature{"font/otf", {0, "OTTO"sv}, {}},
    // Text: scripts, and byte-order marks, which name no more than plain text
    Signature{"text/x-shellscript", {0, "#!"sv}, {}},
    Signature{"text/plain", {0, "\xEF\xBB\xBF"sv}, {}},
    Signature{"text/plain", {0, "\xFE\xFF"sv}, {}},
    Signature{"text/plain", {0, "\xFF\xFE"sv}, {}},
};

// Markup openers that make a document HTML when followed by a space or ">".
constexpr std::array kHtmlOpeners{
    "<!doctype html"sv,
    "<html"sv,
    "<head"sv,
    "<script"sv,
    "<iframe"sv,
    "<h1"sv,
    "<div"sv,
    "<font"sv,
    "<table"sv,
    "<a"sv,
    "<style"sv,
    "<title"sv,
    "<b"sv,
    "<body"sv,
    "<br"sv,
    "<p"sv,
    "<!--"sv,
};

// Reinterprets the bytes without copying, so the view is valid only as long as the caller's span.
std::string_view as_chars(std::span<const std::uint8_t> body) {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

// An offset past the end fails here instead of reaching substr. Example: a 10-byte body starting
// with RIFF has only 2 bytes from offset 8, so it cannot start with the 4-byte WEBP.
bool matches(std::string_view body, const Part& part) {
    return part.offset <= body.size() && body.substr(part.offset).starts_with(part.bytes);
}

// Lowercases only the text side, so every prefix must already be lower case; "<!DOCTYPE HTML" then
// matches "<!doctype html".
bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
    return text.size() >= lower_prefix.size() &&
           std::equal(lower_prefix.begin(), lower_prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

std::optional<std::string_view> sniff_markup(std::string_view body) {
    const std::size_t start = body.find_first_not_of("\t\n\f\r "sv);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view text = body.substr(start);
    for (const std::string_view opener : kHtmlOpeners) {
        // The character after the opener must exist and be a space or ">": "<p>" and "<b "
        // qualify, while "<pre>", "<html\n" and a body that is just "<p" do not.
        if (starts_with_ignoring_case(text, opener) && text.size() > opener.size() &&
            (text[opener.size()] == ' ' || text[opener.size()] == '>')) {
            return "text/html";
        }
    }
    // Case-sensitive, unlike the HTML openers, and reached only after every opener fails.
    if (text.starts_with("<?xml"sv)) {
        return "text/xml";
    }
    return std::nullopt;
}

// Matroska and WebM share the EBML header; the document type near its start tells them apart.
std::optional<std::string_view> sniff_ebml(std::string_view body) {
    if (!body.starts_with("\x1A\x45\xDF\xA3"sv)) {
        return std::nullopt;
    }
    // Only the first 64 bytes are searched, so a body with the header but no WebM marker among
    // them reads as Matroska.
    const std::string_view header = body.substr(0, 64);
    return header.find("\x42\x82\x84webm"sv) != std::string_view::npos ? "video/webm"
                                                                       : "video/x-matroska";
}

struct Extension {
    std::string_view extension;
    std::string_view type;
};

// Compared exactly, so "JS" or "Css" matches nothing and falls back to text/html.
constexpr std::array kExtensions{
    Extension{"css", "text/css"},
    Extension{"less", "text/css"},
    Extension{"sass", "text/css"},
    Extension{"styl", "text/css"},
    Extension{"csv", "text/csv"},
    Extension{"html", "text/html"},
    Extension{"ico", "image/vnd.microsoft.icon"},
    Extension{"js", "text/javascript"},
    Extension{"mjs", "text/javascript"},
    Extension{"json", "application/json"},
    Extension{"jsonld", "application/ld+json"},
    Extension{"mp4", "video/mp4"},
    Extension{"bin", "application/octet-stream"},
    Extension{"rtf", "application/rtf"},
    Extension{"svg", "image/svg+xml"},
    Extension{"txt", "text/plain"},
};

}  // namespace

std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> bytes) {
    const std::string_view body = as_chars(bytes);
    // The first match wins, so the "ftypqt  " entry at offset 4 takes precedence over the plain
    // "ftyp" video/mp4 entry below it.
    for (const Signature& signature : kSignatures) {
        if (matches(body, signature.first) && matches(body, signature.second)) {
            return signature.type;
        }
    }
    if (auto type = sniff_ebml(body)) {
        return type;
    }
    return sniff_markup(body);
}

// Examples: "assets/app.min.js" gives "js" and text/javascript, "archive.tar.gz" gives "gz" and
// text/html, and "guide" has no dot and gets text/html.
std::string_view content_type_for_extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return "text/html";
    }
    const std::string_view extension = path.substr(dot + 1);
    const auto* found = std::find_if(kExtensions.begin(), kExtensions.end(),
                                     [&](const Extension& e) { return e.extension == extension; });
    return found == kExtensions.end() ? "text/html" : found->type;
}

std::string_view content_type_for(std::string_view path, std::span<const std::uint8_t> body) {
    // SVG text would otherwise sniff as text/xml when it starts with "<?xml", or as nothing; the
    // extension gives image/svg+xml. Only a lower-case ".svg" ending takes this branch.
    if (path.ends_with(".svg")) {
        return content_type_for_extension(path);
    }
    // A byte-order mark says only text/plain, so a BOM-prefixed "style.css" still gets text/css
    // from its extension.
    if (const auto sniffed = sniff_content_type(body); sniffed && *sniffed != "text/plain") {
        return *sniffed;
    }
    return content_type_for_extension(path);
}

}  // namespace tolvane
