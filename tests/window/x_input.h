#pragma once

// Keyboard and pointer input for the real window, sent through xdotool (XTEST), so the
// program receives it exactly as it would from a person.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace tolvane::testing {

/// Runs xdotool with `arguments` on `display`; returns whether it succeeded.
bool xdotool(const std::string& display, const std::vector<std::string>& arguments);

/// Gives `window` the keyboard focus and clicks at (x, y) inside it, where nothing takes focus.
bool focus_page(const std::string& display, Window window, int x, int y);

/// Presses the named keys one after the other ("Tab", "Return").
bool press_keys(const std::string& display, const std::vector<std::string>& keys);

/// Types `text` as key presses.
bool type_text(const std::string& display, const std::string& text);

}  // namespace tolvane::testing
