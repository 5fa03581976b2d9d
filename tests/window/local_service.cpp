/*
 * Starts the backend server as a child process serving a data folder. It then polls the loopback
 * port named in the service URL until a TCP connect succeeds, and records whether that happened
 * within sixty seconds.
 */
#include "tests/window/local_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvane::testing {
namespace {

using namespace std::chrono_literals;

int port_of(const std::string& url) {
    const auto colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

LocalService::LocalService(const std::string& server, const std::filesystem::path& data,
                           const std::string& service_url, const std::filesystem::path& stderr_file) {
    const int port = port_of(service_url);
    // Without a port no server is started and ready_ stays false.
    if (port <= 0) return;
    process_ = std::make_unique<Child>(server, std::vector<std::string>{"serve", "--data", data.string()},
                                       std::map<std::string, std::string>{}, stderr_file);
    ready_ = wait_until([&] { return accepts(port); }, 60s);
}

}  // namespace tolvane::testing
