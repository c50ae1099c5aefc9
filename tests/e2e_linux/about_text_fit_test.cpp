// Every label of the About box shows its whole text on one line in the GTK
// build, in the fonts of this machine: a label cuts with an ellipsis only a
// text wider than itself. Desktops whose interface font runs wider than
// this one's (GNOME's Cantarell 11 against DejaVu Sans 10) are met by a
// margin: the text in the default font must fit in nine tenths of its label.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>

#include "clickloom/frm_about.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "platform/gtk/gtk_session.hpp"
#include "tests/support/x_session.hpp"

namespace {

TEST(AboutTextFit, EveryLabelShowsItsWholeText) {
  frmAbout about;
  about.Show();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) forms::WaitEvents(0.05);
  for (const forms::Label* label :
       {&about.Label1, &about.Label2, &about.Label3, &about.Label4, &about.Label5}) {
    auto* widget = static_cast<GtkWidget*>(gtk_platform::control_widget(*label));
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
    int text_width = 0;
    int text_height = 0;
    pango_layout_get_pixel_size(layout, &text_width, &text_height);
    const int width = gtk_widget_get_allocated_width(widget);
    const int room = label->font().name.empty() ? width * 9 / 10 : width;
    const std::string text = gtk_label_get_text(GTK_LABEL(widget));
    EXPECT_FALSE(pango_layout_is_ellipsized(layout)) << text;
    EXPECT_LE(text_width, room) << text << ": " << text_width << " pixels in " << width;
    std::printf("\"%s\": %d pixels in %d\n", text.c_str(), text_width, width);
    EXPECT_LE(text_height, gtk_widget_get_allocated_height(widget)) << text;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  tests::XSession session({});
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  return RUN_ALL_TESTS();
}
