#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::server::testing {

/// Output of a finished tolvane-server command.
struct CommandResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

/// Runs `tolvane-server ARGS…` to its end.
CommandResult run_command(const std::vector<std::string>& args);

/// A temporary folder removed with everything in it when the object ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A running `tolvane-server serve` on a free loopback port. Stops it (SIGTERM) at the end.
class ServiceProcess {
public:
    /// Starts the service on an initialised data folder with extra serve options; waits
    /// until it announces its address. Throws std::runtime_error when it does not start.
    ServiceProcess(const std::filesystem::path& data, const std::vector<std::string>& options);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] const std::string& url() const { return url_; }

    /// Sends SIGTERM and waits; returns the exit status (or -signal).
    int stop();
    /// Kills the process with SIGKILL and waits for it.
    void kill_hard();

private:
    int pid_ = -1;
    int port_ = 0;
    std::string url_;
};

/// The serve options every test uses: free port, cheap password hashing.
std::vector<std::string> test_options(std::vector<std::string> extra = {});

}  // namespace tolvane::server::testing
