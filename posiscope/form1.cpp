/*
 * Shows the cursor position in a small fixed tool window. Loading the form raises it above other
 * windows; after that each timer tick reads the cursor and rewrites both labels.
 */
#include "posiscope/form1.hpp"

#include <string>

#include "platform/desktop.hpp"
#include "posiscope/icons/posiscope_16.xpm"
#include "posiscope/icons/posiscope_32.xpm"
#include "posiscope/viewer_module.hpp"

namespace {
// The form is given this icon's address, so it has static storage instead of being local to the
// constructor.
const forms::Icon kPosiscopeIcon{kPosiscope32, kPosiscope16};
constexpr const char* kOutOfSight = "?";
}  // namespace

Form1::Form1()
    : forms::Form({.caption = "Posiscope",
                   .border = forms::BorderStyle::FixedToolWindow,
                   .left = 2340,
                   .top = 2160,
                   .width = 1950,
                   .height = 1335,
                   .icon = &kPosiscopeIcon,
                   .show_in_taskbar = false}) {}

void Form1::Form_Load() { ViewerModule::SetTopmost(*this, -1); }

void Form1::Timer1_Timer() {
  desktop::POINT point;
  if (!desktop::GetCursorPos(&point) && desktop::CursorOutOfSight()) {
    // Where the desktop hides the pointer, no number would be true.
    lblXpos.SetCaption(kOutOfSight);
    // Both labels change together, so no old coordinate stays beside a question mark.
    lblYpos.SetCaption(kOutOfSight);
    return;
  }
  lblXpos.SetCaption(std::to_string(point.x));
  lblYpos.SetCaption(std::to_string(point.y));
}
