#include "shell/backend_hosts.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(PlainHttpHost, TakesTheHostOfPlainHttpAddressesOnly) {
    struct Case {
        std::string_view url;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"http://127.0.0.1:54321", "127.0.0.1"},
        {"http://127.0.0.1:54321/rest/v1", "127.0.0.1"},
        {"HTTP://Example.Test/path?q=1", "example.test"},
        {"http://[::1]:8080/", "::1"},
        {"http://user:secret@10.0.0.5:80/", "10.0.0.5"},
        {"https://abc.supabase.co", std::nullopt},
        {"", std::nullopt},
        {"http://", std::nullopt},
        {"http://[::1", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(plain_http_host(c.url), c.host) << c.url;
}

TEST(DirectHosts, ListsLoopbackFirstAndEachBackendHostOnce) {
    EXPECT_EQ(direct_hosts({"http://127.0.0.1:54321", "http://192.0.2.7:9000", "https://x.test", ""}),
              (std::vector<std::string>{"127.0.0.1", "::1", "192.0.2.7"}));
}

}  // namespace
}  // namespace tolvane
