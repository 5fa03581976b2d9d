/*
 * Table-driven tests for content-type detection. sniff_content_type is fed byte strings and must
 * either name a type from leading signatures or return nothing. content_type_for combines the .svg
 * rule, sniffing, an extension table and a text/html default for a path and body. Each case's name
 * or path is streamed into the failure message, so a failing row can be found inside the loop.
 */
#include "shell/assets/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

using namespace std::string_literals;

// Views the string's own bytes without copying. Because the length comes from std::string,
// embedded NUL bytes stay in the view.
std::span<const std::uint8_t> as_bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct SniffCase {
    std::string name;
    std::string body;
    // std::nullopt means the body must not be recognised as any type.
    std::optional<std::string_view> type;
};

TEST(SniffContentType, RecognisesLeadingSignatures) {
    // The signature is placed after 257 zero bytes, so it starts at index 257 rather than at the
    // front.
    const std::string tar = std::string(257, '\0') +
                            "ustar\0"
                            "00";
    // Many bodies use the s suffix because a plain literal converted to std::string would stop at
    // its first NUL byte and lose the rest of the signature. The negative rows pin the edges of
    // matching. "text starting with BM" shows that two letters are not enough for bmp, "wav is not
    // webp" shows that RIFF bodies are told apart by what follows the size field, and "short
    // prefix of png" shows that a truncated signature yields nothing.
    const SniffCase cases[] = {
        {"png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
        {"jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
        {"gif", "GIF89a\1\0\1\0", "image/gif"},
        {"webp", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
        {"wav is not webp", "RIFF\x24\0\0\0WAVEfmt "s, "audio/wav"},
        {"avi", "RIFF\x24\0\0\0AVI LIST"s, "video/x-msvideo"},
        {"tiff little-endian", "II*\0\x08\0\0\0"s, "image/tiff"},
        {"tiff big-endian", "MM\0*\0\0\0\x08"s, "image/tiff"},
        {"bmp", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0"s, "image/bmp"},
        {"text starting with BM", "BMW drivers read this", std::nullopt},
        {"ico", "\0\0\1\0\1\0\x10\x10"s, "image/vnd.microsoft.icon"},
        {"avif", "\0\0\0 ftypavif"s, "image/avif"},
        {"zip", "PK\3\4\x14\0"s, "application/zip"},
        {"gzip", "\x1F\x8B\x08\0"s, "application/gzip"},
        {"7z", "7z\xBC\xAF\x27\x1C\0\4"s, "application/x-7z-compressed"},
        {"rar", "Rar!\x1A\x07\1\0"s, "application/vnd.rar"},
        {"tar", tar, "application/x-tar"},
        {"bzip2", "BZh91AY&SY", "application/x-bzip2"},
        {"xz", "\xFD\x37zXZ\0\0"s, "application/x-xz"},
        {"mp3 with tag", "ID3\4\0\0"s, "audio/mpeg"},
        {"mp3 frame", "\xFF\xFB\x90\x64"s, "audio/mpeg"},
        {"ogg", "OggS\0\2"s, "audio/ogg"},
        {"flac", "fLaC\0\0\0\x22"s, "audio/x-flac"},
        {"midi", "MThd\0\0\0\6"s, "audio/midi"},
        {"m4a", "\0\0\0 ftypM4A \0\0\0\0"s, "audio/mp4"},
        {"mp4", "\0\0\0 ftypisom\0\0\2\0"s, "video/mp4"},
        {"webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "video/webm"},
        {"matroska", "\x1A\x45\xDF\xA3\x9F\x42\x82\x88matroska"s, "video/x-matroska"},
        {"pdf", "%PDF-1.7\n", "application/pdf"},
        {"rtf", R"({\rtf1\ansi)", "application/rtf"},
        {"woff", "wOFF\0\1\0\0"s, "font/woff"},
        {"woff2", "wOF2\0\1\0\0"s, "font/woff2"},
        {"ttf", "\0\1\0\0\0\x10\0\x80"s, "font/ttf"},
        {"otf", "OTTO\0\x0B"s, "font/otf"},
        {"shell script", "#!/bin/sh\necho hi\n", "text/x-shellscript"},
        {"amr is not a script", "#!AMR\n", "audio/amr"},
        {"xml", "<?xml version=\"1.0\"?><svg/>", "text/xml"},
        {"utf-8 byte-order mark", "\xEF\xBB\xBFplain"s, "text/plain"},
        {"javascript", "import './app.js';", std::nullopt},
        {"empty", "", std::nullopt},
        {"short prefix of png", "\x89PN"s, std::nullopt},
    };
    for (const SniffCase& c : cases) {
        // The optional is compared whole, so a nullopt case fails if any type is detected.
        EXPECT_EQ(sniff_content_type(as_bytes(c.body)), c.type) << c.name;
    }
}

// HTML is recognised only after optional leading whitespace, when a known opening tag or a comment
// comes first, in any letter case. The tag name must be followed by a terminating byte. Per the
// cases, "<abbr" does not count as a shorter tag, and neither end of input nor a newline after
// "<html" terminates it.
TEST(SniffContentType, FindsHtmlByItsOpeningMarkupAfterWhitespace) {
    const SniffCase cases[] = {
        {"doctype", "<!DOCTYPE html>\n<html>", "text/html"},
        {"doctype in lower case", "<!doctype html>", "text/html"},
        {"leading whitespace", " \t\r\n\f<html lang=\"en\">", "text/html"},
        {"mixed-case tag", "<HeAd>", "text/html"},
        {"script", "<script type=\"module\">", "text/html"},
        {"body", "<body>", "text/html"},
        {"paragraph", "<p>hello", "text/html"},
        {"comment", "<!-- note -->", "text/html"},
        {"tag that only starts like one", "<abbr>x</abbr>", std::nullopt},
        {"tag without a terminating byte", "<html", std::nullopt},
        {"tag followed by a newline", "<html\n>", std::nullopt},
        {"text before the tag", "x<html>", std::nullopt},
        {"only whitespace", " \n\t", std::nullopt},
    };
    for (const SniffCase& c : cases) {
        EXPECT_EQ(sniff_content_type(as_bytes(c.body)), c.type) << c.name;
    }
}

// A plain string_view rather than an optional: every case expects content_type_for to return some
// type.
struct TypeCase {
    std::string path;
    std::string body;
    std::string_view type;
};

// The cases fix the order. A ".svg" path wins outright. Next comes any sniffed type except
// "text/plain": "notes" with a byte-order mark still ends as text/html. Then comes the extension
// table, matched case-sensitively, since "a.JS" misses it. Last is the text/html default. Only a
// dot in the final segment counts, so "assets.v2/app" and "trailing." both fall through.
TEST(ContentTypeFor, PrefersSvgRuleThenSignatureThenExtension) {
    const std::string png = "\x89PNG\r\n\x1A\n"s;
    const TypeCase cases[] = {
        // ".svg" goes by its extension even when the body carries a signature.
        {"placeholder.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
        {"picture.svg", png, "image/svg+xml"},
        // A signature beats the extension.
        {"favicon.ico", png, "image/png"},
        {"icon-512.png", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
        {"assets/missing.js", "<!doctype html><html>", "text/html"},
        // A detected "text/plain" does not count.
        {"assets/style.css", "\xEF\xBB\xBFhtml{margin:0}"s, "text/css"},
        {"notes", "\xEF\xBB\xBFplain"s, "text/html"},
        // No signature: the extension table.
        {"assets/style.css", "html{}", "text/css"},
        {"a.less", "", "text/css"},
        {"a.sass", "", "text/css"},
        {"a.styl", "", "text/css"},
        {"a.csv", "a,b", "text/csv"},
        {"a.html", "hello", "text/html"},
        {"a.ico", "", "image/vnd.microsoft.icon"},
        {"assets/app.js", "export {};", "text/javascript"},
        {"a.mjs", "", "text/javascript"},
        {"a.json", "{}", "application/json"},
        {"a.jsonld", "{}", "application/ld+json"},
        {"a.mp4", "", "video/mp4"},
        {"a.bin", "", "application/octet-stream"},
        {"a.rtf", "", "application/rtf"},
        {"robots.txt", "User-agent: *\r\nAllow: /\r\n", "text/plain"},
        {"a.png", "not a picture", "text/html"},
        {"a.JS", "export {};", "text/html"},
        {"dashboard", "route", "text/html"},
        {"assets.v2/app", "text", "text/html"},
        {"trailing.", "text", "text/html"},
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(content_type_for(c.path, as_bytes(c.body)), c.type) << c.path;
    }
}

}  // namespace
}  // namespace tolvane
