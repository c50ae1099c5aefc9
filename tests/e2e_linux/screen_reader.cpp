/*
 * Reads a control's number off the screen in three steps: a crop of the root window is saved, an
 * enlarged grey copy is made, and OCR reads that copy. Both images have fixed names in the scratch
 * folder, so a later reading there overwrites them.
 */
#include "tests/e2e_linux/screen_reader.hpp"

#include "tests/support/child_process.hpp"

namespace e2e {

void save_screenshot(const std::string& path, int x, int y, int width, int height) {
  // Width 40, height 20 at (300, 200) gives "40x20+300+200".
  const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                           std::to_string(x) + "+" + std::to_string(y);
  tests::run_and_read({"import", "-window", "root", "-crop", crop, "+repage", path});
}

std::string read_number_at(Point client_origin, const Place& control,
                           const std::string& scratch_folder) {
  const std::string shot = scratch_folder + "/label.png";
  const std::string enlarged = scratch_folder + "/label-large.png";
  save_screenshot(shot, client_origin.x + to_pixels(control.left),
                  client_origin.y + to_pixels(control.top), to_pixels(control.width),
                  to_pixels(control.height));
  // Small screen text reads well once enlarged, in grey, with a margin.
  tests::run_and_read({"convert", shot, "-colorspace", "Gray", "-resize", "400%", "-bordercolor",
                       "white", "-border", "20", enlarged});
  // Page mode 7 treats the image as a single text line.
  const std::string text = tests::run_and_read(
      {"tesseract", enlarged, "stdout", "--psm", "7", "-c", "tessedit_char_whitelist=-0123456789"});
  // Dropping line ends lets callers compare with std::to_string; unread text gives an empty
  // string.
  std::string number;
  for (char c : text) {
    if (c == '-' || (c >= '0' && c <= '9')) number += c;
  }
  return number;
}

}  // namespace e2e
