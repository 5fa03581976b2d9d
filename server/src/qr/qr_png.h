#pragma once

#include <string>
#include <string_view>

#include "shell/result.h"

namespace tolvane::server::qr {

/// A PNG image, `width` × `height` pixels, of a QR code (error correction level L, byte
/// mode) that encodes `text`: whole-pixel modules, centred, with a quiet zone around the
/// symbol. Fails with a text when `text` does not fit into a QR code or the image is too
/// small for its modules.
Result<std::string> qr_png(std::string_view text, int width, int height);

}  // namespace tolvane::server::qr
