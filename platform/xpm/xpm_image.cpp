#include "platform/xpm/xpm_image.hpp"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace xpm {
namespace {

std::uint8_t hex_byte(const char* digits) {
  std::uint8_t value = 0;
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

// The whole numbers of the values row ("32 32 16 1"), with no stream: the
// streams would bring the C++ library's locale code into every program.
const char* read_number(const char* text, int& number) {
  while (*text == ' ' || *text == '\t') ++text;
  return std::from_chars(text, text + std::strlen(text), number).ptr;
}

}  // namespace

Image Parse(const char* const* rows) {
  Image image;
  int colours = 0;
  int chars_per_pixel = 1;
  const char* values = rows[0];
  for (int* number : {&image.width, &image.height, &colours, &chars_per_pixel}) {
    values = read_number(values, *number);
  }
  // A few colours at most: looked up in order, keyed by their characters.
  const auto key_length = static_cast<std::size_t>(chars_per_pixel);
  std::vector<std::pair<std::string_view, Pixel>> palette;
  for (int i = 1; i <= colours; ++i) {
    palette.emplace_back(std::string_view(rows[i], key_length),
                         parse_colour(rows[i] + chars_per_pixel));
  }
  image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y) {
    const char* row = rows[1 + colours + y];
    for (int x = 0; x < image.width; ++x) {
      const std::string_view key(row + x * chars_per_pixel, key_length);
      Pixel pixel;  // a key not in the palette: transparent
      for (const auto& [entry_key, colour] : palette) {
        if (entry_key == key) pixel = colour;
      }
      image.pixels.push_back(pixel);
    }
  }
  return image;
}

}  // namespace xpm
