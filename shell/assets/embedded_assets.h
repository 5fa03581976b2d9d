#pragma once

#include <span>

#include "shell/assets/stored_asset.h"

namespace tolvane {

/// The page table generated at build time by `tolvane_embed_page()`; defined by the generated
/// library, so a program links exactly one such library. Keys are sorted; entries with identical
/// bodies share one stored body. Safe to call from any thread.
std::span<const StoredAsset> embedded_assets();

}  // namespace tolvane
