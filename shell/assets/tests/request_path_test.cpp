/*
 * Tests the request-path helpers. percent_decode may only decode complete escapes, and utf8_lossy
 * replaces invalid UTF-8. request_path turns a request target into a relative path, and store_key
 * turns that path into the key used for lookup.
 */
#include "shell/assets/request_path.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

struct Case {
    std::string_view input;
    std::string_view expected;
};

// Only a "%" followed by two hex digits, in either case, is decoded. "%%41" keeps the first "%"
// and decodes the escape after it. Decoded "/" and "\" come out as literal bytes, and "%00" yields
// a real NUL byte.
TEST(PercentDecode, DecodesOnlyCompleteHexEscapes) {
    const Case cases[] = {
        {"wallet%2DDNz", "wallet-DNz"},
        {"%2d%2D", "--"},
        {"a%20b", "a b"},
        {"%", "%"},
        {"%4", "%4"},
        {"%zz", "%zz"},
        {"%%41", "%A"},
        {"100%", "100%"},
        {"%00", std::string_view{"\0", 1}},
        {"%C3%A9", "\xC3\xA9"},
        {"%2F%5C", "/\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percent_decode(c.input), c.expected) << c.input;
    }
}

// A sequence cut short counts as a single invalid run and gets one replacement. Overlong forms,
// surrogates and values above U+10FFFF get one replacement per byte. A lone continuation byte also
// gets one.
TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xF0\x9F\x94\x91", "\xF0\x9F\x94\x91"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xC3", "a\xEF\xBF\xBD"},                                // truncated at the end
        {"\xE2\x82x", "\xEF\xBF\xBDx"},                            // broken off: one
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
        {"\x80z", "\xEF\xBF\xBDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_lossy(c.input), c.expected) << c.input;
    }
}

// The cases fix the steps. The target is cut at the first "?" or "#", percent-decoded and lossily
// converted. One leading "/" is dropped. An empty result becomes index.html, and then at most one
// trailing "/" goes, which is why "//" ends as an empty path. store_key adds "/" and turns "\"
// into "/", but keeps "." and "..".
TEST(RequestPath, ResolvesTargetsToPathsAndKeys) {
    struct PathCase {
        std::string_view target;
        std::string_view path;
        std::string_view key;
    };
    const PathCase cases[] = {
        {"", "index.html", "/index.html"},
        {"/", "index.html", "/index.html"},
        {"/?x=1", "index.html", "/index.html"},
        {"/#/dashboard", "index.html", "/index.html"},
        {"/index.html", "index.html", "/index.html"},
        {"/assets/app.js/", "assets/app.js", "/assets/app.js"},
        {"/assets/app.js//", "assets/app.js/", "/assets/app.js/"},
        {"//", "", "/"},
        {"/a.js?v=1#top", "a.js", "/a.js"},
        {"/a.js#top?v=1", "a.js", "/a.js"},
        {"/a%3Fb.js", "a?b.js", "/a?b.js"},
        {"/assets\\app.js", "assets\\app.js", "/assets/app.js"},
        {"/assets%5Capp.js", "assets\\app.js", "/assets/app.js"},
        {"/assets%2Fapp.js", "assets/app.js", "/assets/app.js"},
        {"/assets/../secret", "assets/../secret", "/assets/../secret"},
        {"/./a", "./a", "/./a"},
        {"/%FF.txt", "\xEF\xBF\xBD.txt", "/\xEF\xBF\xBD.txt"},
        {"/a//b", "a//b", "/a//b"},
        {"dashboard", "dashboard", "/dashboard"},
    };
    for (const PathCase& c : cases) {
        const std::string path = request_path(c.target);
        EXPECT_EQ(path, c.path) << c.target;
        EXPECT_EQ(store_key(path), c.key) << c.target;
    }
}

}  // namespace
}  // namespace tolvane
