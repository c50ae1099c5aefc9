// The programs' pixel art (XPM rows, one character a pixel) read into RGBA
// pixels. Portable: the icon converter of the build uses it on the build
// machine, the backend at run time for window icons and images.
#pragma once

#include <cstdint>
#include <vector>

namespace xpm {

struct Pixel {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool opaque = false;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row from the top

  const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads "#RRGGBB" and "None" colours; an unknown colour reads as black.
Image Parse(const char* const* rows);
// Reads the pixel art of a program's source file (the C array of rows), as
// the build's icon converters do.
Image LoadSource(const char* path);

}  // namespace xpm
