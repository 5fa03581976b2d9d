// libFuzzer target: whatever the request target, the handler answers with the body of an entry
// of the store (or the entry document), never with anything else, and nothing crashes. The same
// input is also used as a stored body and as a body to sniff.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "shell/assets/asset_store.h"
#include "shell/assets/content_type.h"
#include "shell/assets/request_path.h"
#include "shell/assets/resource_handler.h"
#include "shell/assets/tests/brotli_fixture.h"

namespace {

using tolvane::testing::FixtureTable;

struct Fixture {
    FixtureTable table;
    std::vector<tolvane::StoredAsset> entries;
    std::set<std::vector<std::uint8_t>> bodies;

    Fixture() {
        const std::pair<const char*, const char*> files[] = {
            {"/index.html", "<!DOCTYPE html><html><div id=\"wallet-root\"></div>"},
            {"/assets/app.js", "export const app = 1;"},
            {"/assets/style.css", "html{margin:0}"},
            {"/docs.html", "<p>docs"},
            {"/guide/index.html", "<p>guide"},
            {"/a b.txt", "spaced"},
            {"/\xEF\xBF\xBD", "replacement"},
        };
        for (const auto& [key, body] : files) {
            table.add(key, body);
            bodies.insert(tolvane::testing::bytes_of(body));
        }
        table.add_shared("/favicon.png", "/assets/app.js");
        table.add_stored("/broken", tolvane::testing::bytes_of("not brotli"));
        entries = table.entries();
    }
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fixture fixture;
    static const tolvane::AssetStore store{fixture.entries};
    const std::string_view input{reinterpret_cast<const char*>(data), size};

    const tolvane::ResourceResponse response = tolvane::handle_resource_request(store, input);
    check(response.status == 200);
    check(fixture.bodies.contains(response.body));
    check(!response.content_type.empty());

    const std::string decoded = tolvane::utf8_lossy(input);
    check(tolvane::utf8_lossy(decoded) == decoded);

    const tolvane::StoredAsset arbitrary[] = {{"/x", {data, size}}};
    (void)tolvane::AssetStore{arbitrary}.lookup("/x");
    (void)tolvane::sniff_content_type({data, size});
    return 0;
}
