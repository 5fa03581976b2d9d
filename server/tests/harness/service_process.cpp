/*
 * Starts the tolvane-server binary as child processes for tests and collects what they leave
 * behind. run_command forks, points the child's stdout and stderr at two pipes, reads both to the
 * end and then reaps the child. ServiceProcess forks `serve`, reads only the first stdout line to
 * learn its URL and port, and later ends the child with SIGTERM or SIGKILL. Both share
 * wait_status, which turns a wait status into an exit code or a negative signal number. TempDir
 * makes a unique folder with mkdtemp and removes it recursively when destroyed.
 */
#include "server/tests/harness/service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace tolvane::server::testing {

namespace {

// The pointers aim into the strings of `args`, so `args` must outlive the result and must not be
// resized meanwhile; the trailing nullptr is the terminator execv needs.
std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Loops until read returns 0 (end of file) or an error, so it only returns once every write end of
// the pipe is closed.
std::string read_all(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
}

// A normal exit gives its exit code; a death by signal gives the negated signal number, e.g.
// SIGTERM (15) yields -15.
int wait_status(int pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

CommandResult run_command(const std::vector<std::string>& args) {
    std::vector<std::string> all{TOLVANE_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    const int pid = ::fork();
    // In the child, stdout and stderr go into the pipes; if execv fails the child exits with 127,
    // which then becomes the result's exit_code.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        auto argv = argv_of(all);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent closed its copies of the write ends just above; otherwise read_all would never
    // see end of file.
    CommandResult result;
    // Outputs are small; reading one pipe fully before the other cannot fill the second.
    result.out = read_all(out[0]);
    result.err = read_all(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    // Reaping comes after the pipes are drained, so the child never waits on a pipe the parent has
    // stopped reading.
    result.exit_code = wait_status(pid);
    return result;
}

TempDir::TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so `pattern` ends up holding the created
    // folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-server-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(path_, ec);
}

ServiceProcess::ServiceProcess(const std::filesystem::path& data, const std::vector<std::string>& options) {
    std::vector<std::string> all{TOLVANE_SERVER_BINARY, "serve", "--data", data.string()};
    all.insert(all.end(), options.begin(), options.end());
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        // Stderr is discarded while stdout stays connected, because stdout carries the address
        // announcement read below.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        auto argv = argv_of(all);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line on stdout is "SERVICE_URL=http://127.0.0.1:PORT" once it listens.
    std::string line;
    // Reading one byte at a time stops exactly at the first newline and consumes nothing past it.
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::string prefix = "SERVICE_URL=";
    // If the child exits before announcing, read hits end of file and the line lacks the prefix;
    // the child is reaped and its status goes into the message.
    if (!line.starts_with(prefix)) {
        const int status = wait_status(pid_);
        pid_ = -1;
        throw std::runtime_error("tolvane-server did not start (exit " + std::to_string(status) + ")");
    }
    url_ = line.substr(prefix.size());
    port_ = std::stoi(url_.substr(url_.rfind(':') + 1));
}

ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) stop();
}

int ServiceProcess::stop() {
    // A pid of -1 marks a process already stopped or killed, so repeated stop or kill_hard calls
    // (and the destructor) do nothing.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    const int status = wait_status(pid_);
    pid_ = -1;
    return status;
}

void ServiceProcess::kill_hard() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait_status(pid_);
    pid_ = -1;
}

std::vector<std::string> test_options(std::vector<std::string> extra) {
    // Port 0 lets the service pick a free port, which it then reports on the SERVICE_URL line; the
    // small argon2 settings make each sign-up cheap.
    std::vector<std::string> options{"--port", "0", "--argon2-ops", "1", "--argon2-memory-kib", "64",
                                     "--threads", "8"};
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

}  // namespace tolvane::server::testing
