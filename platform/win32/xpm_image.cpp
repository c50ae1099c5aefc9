/*
 * Turns XPM text into pixels. LoadSource pulls the string literals out of a source file and passes
 * them to Parse, which also takes a compiled-in array. Parse reads the sizes from the first row,
 * then the colour rows, then one row for each line of the picture.
 */
#include "platform/win32/xpm_image.hpp"

#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace xpm {
namespace {

std::uint8_t hex_byte(const char* digits) {
  std::uint8_t value = 0;
  // Reads exactly two digits, so "80" gives 128; text that is not hexadecimal leaves 0.
  std::from_chars(digits, digits + 2, value, 16);
  return value;
}

Pixel parse_colour(const char* colour) {
  const char* hash = std::strchr(colour, '#');
  if (hash && std::strlen(hash) >= 7) {
    return {hex_byte(hash + 1), hex_byte(hash + 3), hex_byte(hash + 5), true};
  }
  if (std::strstr(colour, "None")) return {};
  return {0, 0, 0, true};
}

// The rows of an XPM source file: its string literals, in order.
std::vector<std::string> read_rows(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> rows;
  // Starting at the first brace skips quoted text before the array, such as an include line.
  std::size_t at = text.find('{');
  while (at != std::string::npos) {
    const std::size_t open = text.find('"', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('"', open + 1);
    rows.push_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return rows;
}

}  // namespace

Image Parse(const char* const* rows) {
  Image image;
  int colours = 0;
  int chars_per_pixel = 1;
  std::istringstream(rows[0]) >> image.width >> image.height >> colours >> chars_per_pixel;
  std::map<std::string, Pixel> palette;
  for (int i = 1; i <= colours; ++i) {
    // The key is cut by length, not at a blank, because a space is a valid key character.
    const std::string key(rows[i], static_cast<std::size_t>(chars_per_pixel));
    palette[key] = parse_colour(rows[i] + chars_per_pixel);
  }
  image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y) {
    const char* row = rows[1 + colours + y];
    for (int x = 0; x < image.width; ++x) {
      const std::string key(row + x * chars_per_pixel, static_cast<std::size_t>(chars_per_pixel));
      // A key without a colour row gets a default Pixel, the same as "None" gives.
      image.pixels.push_back(palette[key]);
    }
  }
  return image;
}

Image LoadSource(const char* path) {
  const std::vector<std::string> rows = read_rows(path);
  std::vector<const char*> pointers;
  // These pointers borrow from `rows`, which must stay unchanged until Parse returns.
  for (const std::string& row : rows) pointers.push_back(row.c_str());
  return Parse(pointers.data());
}

}  // namespace xpm
