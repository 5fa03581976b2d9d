#pragma once

#include <filesystem>
#include <string_view>

#include "shell/result.h"

namespace tolvane {

/// The persistent engine profile: `<local application data>/<identifier>`, where local
/// application data is $XDG_DATA_HOME, or ~/.local/share when that is unset or relative.
/// Created (owner-only) on first use, with the engine's own data in a sub-folder.
struct ProfileFolders {
    std::filesystem::path root;
    std::filesystem::path engine_data;
    std::filesystem::path engine_cache;
};

Result<ProfileFolders> prepare_profile(std::string_view identifier);

}  // namespace tolvane
