// Built and run on the build machine: turns the XPM pixel art of a program
// (a 32 x 32 and a 16 x 16 picture) into a 16-colour .ico file.
//   xpm_to_ico OUTPUT.ico LARGE.xpm SMALL.xpm
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/xpm/xpm_image.hpp"

namespace {

constexpr int kPaletteSize = 16;
constexpr int kHeaderBytes = 40;

// One palette serves both images of the icon. A colour's index is its place in the order of first
// use, so entries are only ever appended and indices already packed into pixel rows stay valid.
struct Palette {
  std::vector<xpm::Pixel> colours;
  int index_of(const xpm::Pixel& pixel) {
    // The mask hides these pixels, but their colour bits still count: they must be black (index 0,
    // which main reserves) for the background to show through unchanged.
    if (!pixel.opaque) return 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const xpm::Pixel& c = colours[i];
      if (c.red == pixel.red && c.green == pixel.green && c.blue == pixel.blue) {
        return static_cast<int>(i);
      }
    }
    // There is no limit here: an index above 15 would not fit its four bits, and main rejects such
    // a palette before writing the file.
    colours.push_back(pixel);
    return static_cast<int>(colours.size()) - 1;
  }
};

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, unsigned value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words: 32 pixels of 4 bits take 16 bytes, while 16 pixels
// of 1 bit need only 2 but take 4.
int row_bytes(int bits) { return (bits + 31) / 32 * 4; }

// One icon image: header, palette, 4-bit colour rows and the 1-bit mask,
// both bottom-up.
std::string image_bytes(const xpm::Image& image, Palette& palette) {
  std::string colour_rows;
  std::string mask_rows;
  for (int y = image.height - 1; y >= 0; --y) {
    std::string colour(static_cast<std::size_t>(row_bytes(image.width * 4)), '\0');
    std::string mask(static_cast<std::size_t>(row_bytes(image.width)), '\0');
    for (int x = 0; x < image.width; ++x) {
      const xpm::Pixel& pixel = image.at(x, y);
      const int index = palette.index_of(pixel);
      // Two pixels share a byte, the left one in the high half: x = 5 goes into the low half of
      // byte 2.
      colour[static_cast<std::size_t>(x / 2)] |= static_cast<char>(x % 2 ? index : index << 4);
      // The leftmost pixel is the top bit, so x = 10 sets 0x20 in byte 1.
      if (!pixel.opaque)
        mask[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    colour_rows += colour;
    mask_rows += mask;
  }
  std::string out;
  put32(out, kHeaderBytes);
  put32(out, static_cast<unsigned>(image.width));
  put32(out, static_cast<unsigned>(image.height * 2));  // colour and mask
  put16(out, 1);
  put16(out, 4);
  put32(out, 0);
  put32(out, static_cast<unsigned>(colour_rows.size() + mask_rows.size()));
  put32(out, 0);
  put32(out, 0);
  put32(out, kPaletteSize);
  put32(out, 0);
  // The palette is written once all images have named their colours.
  out += std::string(kPaletteSize * 4, '\0');
  return out + colour_rows + mask_rows;
}

// Entries are stored blue, green, red and a zero byte, so entry 2 starts at 40 + 8 = 48. More than
// 16 colours would overwrite the pixel rows, hence main's check comes first.
void write_palette(std::string& image, const Palette& palette) {
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    const xpm::Pixel& c = palette.colours[i];
    const std::size_t at = kHeaderBytes + i * 4;
    image[at] = static_cast<char>(c.blue);
    image[at + 1] = static_cast<char>(c.green);
    image[at + 2] = static_cast<char>(c.red);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xpm_to_ico OUTPUT.ico LARGE.xpm SMALL.xpm\n");
    return 2;
  }
  Palette palette;
  palette.colours.push_back({0, 0, 0, true});  // index 0, under transparent pixels too
  std::vector<xpm::Image> images{xpm::LoadSource(argv[2]), xpm::LoadSource(argv[3])};
  std::vector<std::string> bytes;
  // Both images are packed before either palette is written, since the second may still add
  // colours.
  for (const xpm::Image& image : images) bytes.push_back(image_bytes(image, palette));
  if (palette.colours.size() > kPaletteSize) {
    std::fprintf(stderr, "xpm_to_ico: more than %d colours\n", kPaletteSize);
    return 1;
  }
  std::string out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(images.size()));
  // The directory takes 6 bytes and 16 more for each image, so the first of two starts at 38. A 32
  // x 32 image has 40 + 64 + 512 + 128 = 744 bytes, which puts the second at 782.
  unsigned offset = static_cast<unsigned>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    write_palette(bytes[i], palette);
    out += static_cast<char>(images[i].width);
    out += static_cast<char>(images[i].height);
    out += static_cast<char>(kPaletteSize);
    out += '\0';
    put16(out, 1);  // planes
    put16(out, 4);  // bits a pixel
    put32(out, static_cast<unsigned>(bytes[i].size()));
    put32(out, offset);
    offset += static_cast<unsigned>(bytes[i].size());
  }
  for (const std::string& image : bytes) out += image;
  // Text mode would expand line-feed bytes on Windows and shift the offsets.
  std::ofstream(argv[1], std::ios::binary) << out;
  return 0;
}
