#include "shell/profile.h"

#include <cstdlib>
#include <system_error>

namespace tolvane {
namespace {

Result<std::filesystem::path> local_app_data() {
    // The XDG base-directory rules ignore relative paths.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg);
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return Failure{"neither XDG_DATA_HOME nor HOME is set"};
    return std::filesystem::path(home) / ".local" / "share";
}

Result<bool> create_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    const bool created = std::filesystem::create_directories(folder, ec);
    if (ec) return Failure{"cannot create " + folder.string() + ": " + ec.message()};
    if (created) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    return created;
}

}  // namespace

Result<ProfileFolders> prepare_profile(std::string_view identifier) {
    auto base = local_app_data();
    if (!base.ok()) return Failure{base.error()};
    ProfileFolders folders{.root = base.value() / identifier,
                           .engine_data = base.value() / identifier / "WebKit",
                           .engine_cache = base.value() / identifier / "WebKit" / "Cache"};
    for (const auto& folder : {folders.root, folders.engine_data, folders.engine_cache}) {
        if (auto made = create_private_folder(folder); !made.ok()) return Failure{made.error()};
    }
    return folders;
}

}  // namespace tolvane
