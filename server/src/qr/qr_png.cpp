/*
 * Encodes the text as a QR symbol with libqrencode in 8-bit mode at level L. It paints the symbol,
 * centred, into a light 8-bit gray buffer of exactly the requested size. It then writes that
 * buffer as a PNG through libpng's simplified API in two passes: one to learn the byte count and
 * one to fill the string. The unique_ptr with QrFree releases the QRcode on every return path.
 */
#include "server/src/qr/qr_png.h"

#include <png.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolvane::server::qr {

namespace {

constexpr int kQuietModules = 4;  // the quiet zone readers expect
constexpr int kMinQuietModules = 1;
constexpr unsigned char kDark = 0x00;
constexpr unsigned char kLight = 0xff;

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

Result<std::string> qr_png(std::string_view text, int width, int height) {
    const std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeData(static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_L));
    if (!code) return Failure{"data is too long for a QR code"};

    // Whole pixels per module keep the edges sharp; the quiet zone shrinks before the
    // modules do, down to one module.
    const int side = std::min(width, height);
    int quiet = kQuietModules;
    while (quiet > kMinQuietModules && side / (code->width + 2 * quiet) < 1) --quiet;
    const int scale = side / (code->width + 2 * quiet);
    // Even a one-module quiet zone leaves less than one pixel per module.
    if (scale < 1) return Failure{"size is too small for this data"};

    const int symbol = code->width * scale;
    // The leftover pixels split evenly around the symbol and form the light margin; with width 30
    // and a 25-pixel symbol, left is 2.
    const int left = (width - symbol) / 2;
    const int top = (height - symbol) / 2;
    std::vector<unsigned char> pixels(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kLight);
    for (int y = 0; y < symbol; ++y) {
        for (int x = 0; x < symbol; ++x) {
            // Each pixel reads the module at (y/scale, x/scale), and bit 0 of a libqrencode module
            // byte marks it dark.
            const auto module = code->data[(y / scale) * code->width + (x / scale)];
            if ((module & 1) != 0)
                pixels[static_cast<std::size_t>((top + y) * width + left + x)] = kDark;
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // With a null buffer this first pass only stores the needed byte count in `size`.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), width, nullptr) == 0) {
        return Failure{"cannot encode the PNG image"};
    }
    std::string png(size, '\0');
    if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), width, nullptr) ==
        0) {
        png_image_free(&image);
        return Failure{"cannot encode the PNG image"};
    }
    // The second pass reports the bytes actually written, which may be fewer.
    png.resize(size);
    return png;
}

}  // namespace tolvane::server::qr
