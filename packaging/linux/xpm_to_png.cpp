// Built and run on the build machine: one of a program's pictures (its XPM
// pixel art) as a PNG icon, each pixel made a square of `factor` pixels, so
// that an icon of any theme size stays as crisp as the art.
//   xpm_to_png OUTPUT.png SOURCE.xpm FACTOR
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>

#include "platform/xpm/xpm_image.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xpm_to_png OUTPUT.png SOURCE.xpm FACTOR\n");
    return 2;
  }
  const xpm::Image art = xpm::LoadSource(argv[2]);
  const int factor = std::atoi(argv[3]);
  if (art.width <= 0 || factor <= 0) {
    std::fprintf(stderr, "xpm_to_png: no picture in %s\n", argv[2]);
    return 1;
  }
  GdkPixbuf* icon =
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, art.width * factor, art.height * factor);
  const int stride = gdk_pixbuf_get_rowstride(icon);
  guchar* pixels = gdk_pixbuf_get_pixels(icon);
  for (int y = 0; y < art.height * factor; ++y) {
    for (int x = 0; x < art.width * factor; ++x) {
      const xpm::Pixel& pixel = art.at(x / factor, y / factor);
      guchar* out = pixels + y * stride + x * 4;
      out[0] = pixel.red;
      out[1] = pixel.green;
      out[2] = pixel.blue;
      out[3] = pixel.opaque ? 255 : 0;
    }
  }
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(icon, argv[1], "png", &error, nullptr);
  if (!saved) std::fprintf(stderr, "xpm_to_png: %s\n", error->message);
  g_clear_error(&error);
  g_object_unref(icon);
  return saved ? 0 : 1;
}
