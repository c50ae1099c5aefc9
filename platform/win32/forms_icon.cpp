// Icons made from the programs' pixel art at run time: the same source as the
// program files' icons, so window, About box and file always match.
#include <vector>

#include "platform/win32/win32_forms.hpp"
#include "platform/xpm/xpm_image.hpp"

namespace win32_backend {

IconHandle create_icon(const char* const* xpm_rows) {
  const xpm::Image image = xpm::Parse(xpm_rows);
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = image.width;
  header.bV5Height = -image.height;  // top-down rows, as the art is written
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_RGB;
  void* bits = nullptr;
  const GdiObject<HBITMAP> colour(CreateDIBSection(ScreenDC(GetDC(nullptr)).get(),
                                                   reinterpret_cast<BITMAPINFO*>(&header),
                                                   DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* pixel = static_cast<std::uint8_t*>(bits);
  for (const xpm::Pixel& source : image.pixels) {
    *pixel++ = source.blue;
    *pixel++ = source.green;
    *pixel++ = source.red;
    *pixel++ = source.opaque ? 255 : 0;
  }
  // The mask: one bit a pixel, rows padded to 16 bits, set where transparent.
  const int stride = (image.width + 15) / 16 * 2;
  std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>(stride * image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y).opaque) {
        mask_bits[static_cast<std::size_t>(y * stride + x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  const GdiObject<HBITMAP> mask(CreateBitmap(image.width, image.height, 1, 1, mask_bits.data()));
  // The icon holds copies of both bitmaps.
  ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
  return IconHandle(CreateIconIndirect(&info));
}

}  // namespace win32_backend
