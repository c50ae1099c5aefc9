/*
 * Turns XPM rows into an RGBA pixbuf by parsing them and copying each pixel to four bytes, with
 * alpha either 255 or 0.
 */
#include "platform/gtk/xpm_pixbuf.hpp"

#include "platform/xpm/xpm_image.hpp"

namespace gtk_backend {

GdkPixbuf* pixbuf_of_xpm(const char* const* rows) {
  const xpm::Image image = xpm::Parse(rows);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
  if (pixbuf == nullptr) return nullptr;
  guchar* const first_row = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < image.height; ++y) {
    // Each row starts from the stride, since GDK may pad rows beyond width times four bytes.
    guchar* out = first_row + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      const xpm::Pixel& pixel = image.at(x, y);
      *out++ = pixel.red;
      *out++ = pixel.green;
      *out++ = pixel.blue;
      *out++ = pixel.opaque ? 255 : 0;
    }
  }
  return pixbuf;
}

}  // namespace gtk_backend
