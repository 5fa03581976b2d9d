#include "shell/assets/resource_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/assets/tests/brotli_fixture.h"

namespace tolvane {
namespace {

using namespace std::string_literals;
using testing::bytes_of;
using testing::FixtureTable;

const std::string kIndex = "<!DOCTYPE html>\n<html lang=\"en\"><body><div id=\"wallet-root\">";
const std::string kEntry = "import './wallet-CAPGfVsz.js';\nimport './vendor-BxPb8l1L.js';\n";
const std::string kStyle = "html{margin:0}";
const std::string kLogo = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR logo"s;
const std::string kFavicon = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR favicon"s;
const std::string kIcon = "\xFF\xD8\xFF\xE0\0\x10JFIF icon"s;
// Starts with an XML declaration, which must not decide the type of an .svg.
const std::string kSvg = "<?xml version=\"1.0\"?><svg width=\"1200\" height=\"1200\"/>";
const std::string kRobots = "User-agent: *\r\nAllow: /\r\n";
const std::string kDocs = "<p>docs page";
const std::string kGuide = "<p>guide index";
const std::string kJson = "{\"fallback\":true}";
const std::string kReplacedName = "replacement-named file";
const std::string kAccented = "accented file";
const std::string kSpaced = "spaced file";

// A small page laid out like the real one, plus entries for the fallbacks and corrupt bodies.
FixtureTable page_table() {
    FixtureTable table;
    table.add("/index.html", kIndex)
        .add("/assets/wallet-DNzkrjPV.js", kEntry)
        .add("/assets/wallet-9g3AJE-3.css", kStyle)
        .add("/assets/logo-Clw1gNGH.png", kLogo)
        .add_shared("/favicon.png", "/assets/logo-Clw1gNGH.png")
        .add("/favicon.ico", kFavicon)
        .add("/icon-512.png", kIcon)
        .add("/placeholder.svg", kSvg)
        .add("/robots.txt", kRobots)
        .add("/docs.html", kDocs)
        .add("/guide/index.html", kGuide)
        .add("/data.json.html", kJson)
        .add("/\xEF\xBF\xBD.txt", kReplacedName)
        .add("/caf\xC3\xA9.txt", kAccented)
        .add("/a b.txt", kSpaced)
        // Corrupt bodies count as absent, so resolution goes on to the next candidate.
        .add_stored("/broken", bytes_of("not brotli"))
        .add("/broken.html", kDocs)
        .add_stored("/broken.js", bytes_of("not brotli"));
    return table;
}

struct Case {
    std::string_view target;
    const std::string& body;
    std::string_view type;
};

TEST(HandleResourceRequest, ResolvesTargetsToEntriesAndTypes) {
    const Case cases[] = {
        // The root and the entry document itself
        {"", kIndex, "text/html"},
        {"/", kIndex, "text/html"},
        {"/index.html", kIndex, "text/html"},
        {"/?utm=1#/dashboard", kIndex, "text/html"},
        // One trailing "/" is dropped; a second one is not
        {"/assets/wallet-DNzkrjPV.js/", kEntry, "text/javascript"},
        {"/robots.txt//", kIndex, "text/html"},
        // Query and fragment
        {"/assets/wallet-DNzkrjPV.js?v=1#a", kEntry, "text/javascript"},
        {"/robots.txt#a?b", kRobots, "text/plain"},
        // Percent-encoding, decoded as UTF-8 with replacement characters
        {"/assets/wallet%2DDNzkrjPV.js", kEntry, "text/javascript"},
        {"/assets%2Fwallet-DNzkrjPV.js", kEntry, "text/javascript"},
        {"/a%20b.txt", kSpaced, "text/plain"},
        {"/caf%C3%A9.txt", kAccented, "text/plain"},
        {"/caf\xC3\xA9.txt", kAccented, "text/plain"},
        {"/%FF.txt", kReplacedName, "text/plain"},
        {"/%C3.txt", kReplacedName, "text/plain"},
        {"/\xFF.txt", kReplacedName, "text/plain"},
        // Both separators
        {"/assets\\wallet-DNzkrjPV.js", kEntry, "text/javascript"},
        {"\\assets\\wallet-9g3AJE-3.css", kIndex, "text/html"},  // only "/" leads
        {"/assets%5Cwallet-9g3AJE-3.css", kStyle, "text/css"},
        // "." and ".." are names like any other: no entry is reached through them
        {"/assets/../robots.txt", kIndex, "text/html"},
        {"/./robots.txt", kIndex, "text/html"},
        {"/../../../etc/passwd", kIndex, "text/html"},
        {"/..%2F..%2Frobots.txt", kIndex, "text/html"},
        // Fallbacks: ".html", "/index.html", then the entry document
        {"/docs", kDocs, "text/html"},
        {"/guide", kGuide, "text/html"},
        {"/guide/", kGuide, "text/html"},
        {"/dashboard", kIndex, "text/html"},
        {"/assets/missing.js", kIndex, "text/html"},
        {"/broken", kDocs, "text/html"},
        // The type comes from the requested path, not from the key that was found
        {"/data.json", kJson, "application/json"},
        {"/broken.js", kIndex, "text/html"},
        // Types: sniffing beats the extension, except for .svg
        {"/favicon.ico", kFavicon, "image/png"},
        {"/icon-512.png", kIcon, "image/jpeg"},
        {"/placeholder.svg", kSvg, "image/svg+xml"},
        {"/assets/wallet-9g3AJE-3.css", kStyle, "text/css"},
        {"/assets/logo-Clw1gNGH.png", kLogo, "image/png"},
        {"/favicon.png", kLogo, "image/png"},
    };
    const FixtureTable table = page_table();
    const auto entries = table.entries();
    const AssetStore store{entries};
    for (const Case& c : cases) {
        const ResourceResponse response = handle_resource_request(store, c.target);
        EXPECT_EQ(response.status, 200) << c.target;
        EXPECT_EQ(response.body, bytes_of(c.body)) << c.target;
        EXPECT_EQ(response.content_type, c.type) << c.target;
    }
}

TEST(HandleResourceRequest, AnswersNotFoundOnlyWhenEvenTheEntryDocumentIsMissing) {
    FixtureTable table;
    table.add("/robots.txt", kRobots).add_stored("/index.html", bytes_of("corrupt"));
    const auto entries = table.entries();
    const AssetStore store{entries};

    EXPECT_EQ(handle_resource_request(store, "/robots.txt").status, 200);
    for (const std::string_view target : {"/", "/dashboard", "/index.html"}) {
        const ResourceResponse response = handle_resource_request(store, target);
        EXPECT_EQ(response.status, 404) << target;
        EXPECT_EQ(response.content_type, "text/plain") << target;
        EXPECT_EQ(response.body, bytes_of("Not Found")) << target;
    }
}

}  // namespace
}  // namespace tolvane
