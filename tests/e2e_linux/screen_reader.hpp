// Reads what a window shows from a screenshot of the screen, with OCR: no
// question is asked of the program itself.
#pragma once

#include <string>

#include "tests/e2e_linux/layout.hpp"

namespace e2e {

// The digits and minus signs that the screen shows in a control's place;
// `scratch_folder` takes the screenshot.
std::string read_number_at(Point client_origin, const Place& control,
                           const std::string& scratch_folder);

// Saves a PNG of the screen's rectangle at (x, y), width by height.
void save_screenshot(const std::string& path, int x, int y, int width, int height);

}  // namespace e2e
