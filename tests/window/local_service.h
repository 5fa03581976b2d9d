#pragma once

// The local backend service that `make test` prepared and built the page against,
// run for the duration of one test.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/window/x_session.h"

namespace tolvane::testing {

class LocalService {
public:
    /// Serves `data` and waits until `service_url` (http://127.0.0.1:PORT) accepts connections.
    LocalService(const std::string& server, const std::filesystem::path& data, const std::string& service_url,
                 const std::filesystem::path& stderr_file);

    [[nodiscard]] bool ready() const { return ready_; }

private:
    std::unique_ptr<Child> process_;
    bool ready_ = false;
};

}  // namespace tolvane::testing
