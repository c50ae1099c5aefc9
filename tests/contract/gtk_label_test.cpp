// GTK labels keep their design size: a caption that fits shows whole, one
// that is wider is cut with an ellipsis, also after changes in both ways.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/forms.hpp"
#include "platform/gtk/gtk_forms.hpp"
#include "tests/contract/gtk_widgets.hpp"

namespace {

constexpr const char* kWide = "A caption far wider than its label";

class LabelForm : public forms::Form {
 public:
  LabelForm()
      : forms::Form({.caption = "Labels", .left = 300, .top = 300, .width = 3000, .height = 1500}) {
  }
  forms::Label value{*this, {"0", 120, 120, 600, 255}};
  forms::Label wide_from_the_start{*this, {kWide, 120, 600, 600, 255}};
};

// Lets the window lay out and draw its next frames.
void let_frames_pass() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end) forms::WaitEvents(0.05);
}

struct Shown {
  int width;
  bool cut;
};
Shown shown(const forms::Label& label) {
  GtkWidget* widget = contract::widget_of(label, GTK_TYPE_LABEL);
  return {gtk_widget_get_allocated_width(widget),
          pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(widget))) != FALSE};
}

TEST(GtkLabel, KeepsItsSizeAndCutsOnlyACaptionWiderThanItself) {
  LabelForm form;
  form.Show();
  let_frames_pass();
  const int width = gtk_backend::to_pixels(600);
  EXPECT_EQ(shown(form.wide_from_the_start).width, width);
  EXPECT_TRUE(shown(form.wide_from_the_start).cut);

  struct Case {
    const char* caption;
    bool cut;
  };
  for (const Case& change : {Case{"12", false}, Case{kWide, true}, Case{"-12", false}}) {
    form.value.SetCaption(change.caption);
    let_frames_pass();
    const Shown value = shown(form.value);
    EXPECT_EQ(value.width, width) << change.caption;
    EXPECT_EQ(value.cut, change.cut) << change.caption;
    EXPECT_EQ(form.value.Caption(), change.caption);
  }
}

}  // namespace
