#include "tests/window/screen_probe.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tolvane::testing {
namespace {

// Both columns lie inside the 448 px column centred in the window: one through the
// buttons (left of their text and clear of the field captions), one through the left
// half of the logo's padlock, which is light gold.
constexpr int button_column = 440 - 376;
constexpr int logo_column = 590 - 376;
constexpr int column_origin_at_1200 = 376;

bool is_gold(unsigned long pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xff);
    const int g = static_cast<int>((pixel >> 8) & 0xff);
    const int b = static_cast<int>(pixel & 0xff);
    return r > 170 && g > 110 && b < 120 && r - b > 80;
}

/// The longest run of gold pixels down column `x` of the image.
int longest_gold_run(XImage* image, int x) {
    int longest = 0;
    int run = 0;
    for (int y = 0; y < image->height; ++y) {
        run = is_gold(XGetPixel(image, x, y)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

Screen probe_screen(XServer& x, Window window) {
    const auto [width, height] = x.size(window);
    const int left = column_origin_at_1200 + (width - 1200) / 2;
    if (left < 0 || width < left + logo_column + 1) return Screen::other;
    // XDestroyImage is a macro, so the deleter wraps it.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(x.display(), window, left, 0, logo_column + 1, static_cast<unsigned>(height), AllPlanes, ZPixmap),
        destroy);
    if (!image) return Screen::other;

    // The padlock runs about 40 px down this column; no letter of a title is that tall.
    const bool logo = longest_gold_run(image.get(), logo_column) >= 26;
    const int button = longest_gold_run(image.get(), button_column);
    if (logo && button >= 44) return Screen::welcome;
    if (!logo && button >= 36 && button < 44) return Screen::sign_in;
    if (logo && button < 30) return Screen::signed_in;
    return Screen::other;
}

std::string to_string(Screen screen) {
    constexpr std::array names{"other", "welcome", "sign-in", "signed-in"};
    return names.at(static_cast<std::size_t>(screen));
}

}  // namespace tolvane::testing
