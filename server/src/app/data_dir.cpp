/*
 * Creates, validates and locks the service's data folder. `create` makes an owner-only folder,
 * draws two random 32-byte secrets as hex, signs long-lived anon and service_role API keys with
 * the JWT secret and writes three 0600 files that may not already exist. `open` runs the same
 * ownership and permission check on the folder and each file before reading, then checks sizes and
 * the fields of service.json. `Lock::take` holds an exclusive flock on a lock file for as long as
 * the returned object lives. `initialised` looks only for the JWT secret and service.json.
 */
#include "server/src/app/data_dir.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/src/app/service_url.h"
#include "server/src/auth/jwt.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::data_dir {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJwtSecretFile = "jwt_secret";
constexpr const char* kKeyEncryptionKeyFile = "key_encryption_key";
constexpr const char* kServiceFile = "service.json";
constexpr const char* kLockFile = "lock";
// Ten 365-day years: 315,360,000 seconds.
constexpr std::int64_t kApiKeyLifetimeSeconds = 10LL * 365 * 24 * 3600;

// sodium_bin2hex writes a terminating NUL, hence the extra byte, which pop_back removes. For
// example, 32 random bytes become 64 hex digits. The raw bytes are wiped once encoded.
std::string random_hex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                   raw.size());
    sodium_memzero(raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::string octal(mode_t mode) {
    std::ostringstream s;
    // Only the permission and special bits are kept. For example, a regular file of mode 0100644
    // prints as "0644".
    s << std::oct << (mode & 07777);
    return "0" + s.str();
}

// Writes a new owner-only file; never replaces an existing one.
Status write_private(const fs::path& file, const std::string& content) {
    // O_EXCL makes the open fail when the file exists, so a second create cannot overwrite a
    // secret. Mode 0600 is given at creation, so the file is never wider than owner-only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Failure{"cannot create " + file.string() + ": " + std::strerror(errno)};
    // A short write and a failed fsync both count as failure. The fsync puts the content on disk
    // before success is reported.
    const bool ok = ::write(fd, content.data(), content.size()) ==
                        static_cast<ssize_t>(content.size()) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return Failure{"cannot write " + file.string()};
    return success();
}

// A file or folder may be used only when this user owns it and nobody else can reach it.
Status check_private(const fs::path& path, bool directory) {
    struct stat st {};
    // lstat does not follow symlinks, so a symlink fails the type check below.
    if (::lstat(path.c_str(), &st) != 0) {
        return Failure{path.string() + " is missing; run `tolvane-server init --data " +
                       path.parent_path().string() + "` first"};
    }
    if (directory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
        return Failure{path.string() + (directory ? " is not a folder" : " is not a regular file")};
    }
    if (st.st_uid != ::geteuid()) {
        return Failure{path.string() + " belongs to another user"};
    }
    // Any group or other bit fails the check. For example, 0700 and 0600 pass, while 0750 and 0640
    // fail.
    if ((st.st_mode & 077) != 0) {
        return Failure{path.string() + " has loose permissions (" + octal(st.st_mode) +
                       "); it must be reachable by its owner only (chmod " +
                       (directory ? "700" : "600") + ")"};
    }
    return success();
}

Result<std::string> read_private(const fs::path& file) {
    if (auto ok = check_private(file, false); !ok.ok()) return Failure{ok.error()};
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // End of file is the expected stop; any other stream failure is reported.
    if (!in.good() && !in.eof()) return Failure{"cannot read " + file.string()};
    return text;
}

// The anon and service_role keys carry the same claims except `role`, and both expire
// kApiKeyLifetimeSeconds after they are signed.
std::string api_key(const auth::Jwt& jwt, const std::string& ref, const char* role) {
    const auto now = now_seconds();
    return jwt.sign({{"iss", "supabase"},
                     {"ref", ref},
                     {"role", role},
                     {"iat", now},
                     {"exp", now + kApiKeyLifetimeSeconds}});
}

}  // namespace

fs::path database_file(const fs::path& dir) { return dir / "tolvane.db"; }

bool initialised(const fs::path& dir) {
    // The error_code overloads do not throw, and an error counts as the file being absent.
    std::error_code ec;
    return fs::exists(dir / kJwtSecretFile, ec) && fs::exists(dir / kServiceFile, ec);
}

Result<DataDirContents> create(const fs::path& dir, int port, chain::BitcoinNetwork network) {
    if (initialised(dir)) {
        return Failure{dir.string() + " is already initialised; `tolvane-server env --data " +
                       dir.string() + "` prints its settings"};
    }
    // EEXIST is tolerated here; the lstat check below then decides whether the existing folder may
    // be used.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return Failure{"cannot create " + dir.string() + ": " + std::strerror(errno)};
    }
    // A folder that already existed is taken over only when it is ours; then it is closed to
    // everyone else before any secret is written into it.
    struct stat st {};
    // lstat refuses a symlink in place of the folder. chmod closes the folder before the first
    // secret is written.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ::chmod(dir.c_str(), 0700) != 0) {
        return Failure{dir.string() + " is not a folder of this user"};
    }

    DataDirContents contents;
    contents.jwt_secret = random_hex(32);
    contents.key_encryption_key = random_hex(32);
    contents.port = port;
    contents.bitcoin_network = network;
    const auth::Jwt jwt(contents.jwt_secret);
    const auto ref = project_ref_for(service_url_for(port));
    contents.anon_key = api_key(jwt, ref, "anon");
    contents.service_role_key = api_key(jwt, ref, "service_role");

    const nlohmann::json service{{"port", port},
                                 {"anon_key", contents.anon_key},
                                 {"service_role_key", contents.service_role_key},
                                 {"bitcoin_network", chain::info(network).name}};
    // Files are written in this order, with service.json last. The first failing write stops the
    // loop.
    for (const auto& [name, text] : std::array<std::pair<const char*, std::string>, 3>{
             {{kJwtSecretFile, contents.jwt_secret},
              {kKeyEncryptionKeyFile, contents.key_encryption_key},
              {kServiceFile, service.dump(2) + "\n"}}}) {
        if (auto ok = write_private(dir / name, text); !ok.ok()) return Failure{ok.error()};
    }
    return contents;
}

Result<DataDirContents> open(const fs::path& dir) {
    if (auto ok = check_private(dir, true); !ok.ok()) {
        return Failure{"data folder " + ok.error()};
    }
    auto secret = read_private(dir / kJwtSecretFile);
    auto kek = read_private(dir / kKeyEncryptionKeyFile);
    auto service_text = read_private(dir / kServiceFile);
    // All three files are read before any result is checked. The first failure, in this order, is
    // returned.
    for (const auto* r : {&secret, &kek, &service_text}) {
        if (!r->ok()) return Failure{r->error()};
    }
    // Parsing with exceptions off turns malformed text into a discarded value, which fails the
    // is_object check below.
    const auto service = nlohmann::json::parse(service_text.value(), nullptr, false);
    // The JWT secret needs at least 32 characters and the key-encryption key exactly 64. The port
    // must be an integer, and both API keys must be present.
    if (secret.value().size() < 32 || kek.value().size() != 64 || !service.is_object() ||
        !service.contains("port") || !service["port"].is_number_integer() ||
        !service.contains("anon_key") || !service.contains("service_role_key")) {
        return Failure{"data folder " + dir.string() + " is damaged (secrets or service.json)"};
    }
    // Folders made before the setting existed are regtest folders.
    const auto network = service.value("bitcoin_network", std::string(chain::info(chain::BitcoinNetwork::regtest).name));
    // An unrecognised network name, whether written or defaulted, makes the open fail.
    const auto bitcoin_network = chain::network_named(network);
    if (!bitcoin_network) {
        return Failure{"data folder " + dir.string() + " names an unknown bitcoin_network \"" + network + "\""};
    }
    return DataDirContents{secret.value(), kek.value(), service["anon_key"].get<std::string>(),
                           service["service_role_key"].get<std::string>(),
                           service["port"].get<int>(), *bitcoin_network};
}

Result<Lock> Lock::take(const fs::path& dir) {
    const auto file = dir / kLockFile;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Failure{"cannot open " + file.string() + ": " + std::strerror(errno)};
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock lasts until the
    // descriptor is closed, by the destructor or by process exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Failure{"data folder " + dir.string() +
                       " is in use by another tolvane-server; stop it first"};
    }
    const auto pid = std::to_string(::getpid()) + "\n";
    // The file is emptied and then the pid is written at offset 0; failures of either step are
    // ignored.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The pid is only a hint for operators; the lock itself is what counts.
    }
    // The descriptor now belongs to the Lock.
    return Lock(fd);
}

Lock::~Lock() {
    // A moved-from Lock holds -1, so only the Lock that took the descriptor closes it.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolvane::server::data_dir
