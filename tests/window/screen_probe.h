#pragma once

// Tells the page's screens apart by a few of their pixels in a 1200 px wide window:
// the product logo at the top of the centred column, and the brand-gradient button
// that spans the card of the welcome screen (48 px high) or the sign-in form (40 px).

#include <X11/Xlib.h>

#include <string>

#include "tests/window/x_session.h"

namespace tolvane::testing {

enum class Screen { other, welcome, sign_in, signed_in };

/// What the window shows now. `signed_in` is any screen with the logo and no such button:
/// the dashboard.
Screen probe_screen(XServer& x, Window window);

std::string to_string(Screen screen);

}  // namespace tolvane::testing
