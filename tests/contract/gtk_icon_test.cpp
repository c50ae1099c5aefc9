// The programs' pictures read by the program's own XPM reader come out as
// gdk-pixbuf's XPM loader reads them: the same size, colours and
// transparency, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "clickloom/icons/clickloom_16.xpm"
#include "clickloom/icons/clickloom_32.xpm"
#include "platform/gtk/xpm_pixbuf.hpp"

namespace {

// Two characters a pixel, lower-case colours, a transparent corner.
const char* const kTwoCharacters[] = {
    "3 2 3 2", ".. c None", "ab c #1a2B3c", "zz c #FFFFFF", "..abzz", "zzab..",
};

// Each pixel as "r,g,b,a", transparent ones as "-": what their colour
// channels hold does not show.
std::string pixels_of(GdkPixbuf* pixbuf) {
  std::string text = std::to_string(gdk_pixbuf_get_width(pixbuf)) + "x" +
                     std::to_string(gdk_pixbuf_get_height(pixbuf)) + ":";
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
    const guchar* row = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
    for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
      const guchar* pixel = row + x * channels;
      const int alpha = channels == 4 ? pixel[3] : 255;
      text += alpha == 0 ? std::string(" -")
                         : " " + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
                               std::to_string(pixel[2]) + "," + std::to_string(alpha);
    }
  }
  return text;
}

TEST(GtkXpmPictures, ReadAsGdkPixbufsOwnLoaderReadsThem) {
  for (const char* const* rows : {kClickloom16, kClickloom32, kTwoCharacters}) {
    GdkPixbuf* own = gtk_backend::pixbuf_of_xpm(rows);
    GdkPixbuf* loaded = gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(rows));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(pixels_of(own), pixels_of(loaded)) << rows[0];
    g_object_unref(own);
    g_object_unref(loaded);
  }
}

}  // namespace
