// A user at the test display, through xdotool: moves, clicks, types, and
// the windows that such a user sees.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e_linux/layout.hpp"

namespace e2e {

void move_to(Point point);
void click_at(Point point, int button = 1);
// Types text into whatever has the keyboard, `delay_ms` between keys.
void type_text(const std::string& text, int delay_ms = 12);
void press_keys(const std::vector<std::string>& keys);
// Gives the keyboard to the window under the pointer, as a click on it
// would with a window manager.
void focus_window_under_pointer();

// The visible windows whose title is exactly `title` (oldest first).
std::vector<std::string> windows_titled(const std::string& title);
// Waits up to `seconds` for a visible window titled `title`; "" if none came.
std::string wait_for_window(const std::string& title, double seconds = 10);
// Waits up to `seconds` until no visible window is titled `title`.
bool wait_for_no_window(const std::string& title, double seconds = 10);
// The top left corner of a window's client area on the screen.
Point client_origin(const std::string& window);
int window_pid(const std::string& window);
// A window property as xprop prints it.
std::string window_property(const std::string& window, const std::string& property);
std::string root_property(const std::string& property);

// Sleeps, for when the user waits on purpose.
void pause_for(double seconds);

}  // namespace e2e
