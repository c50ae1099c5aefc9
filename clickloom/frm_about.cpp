/*
 * Builds the About box as a fixed dialog that passes no icon for itself and stays off the taskbar;
 * only Image1 is set up here, with the program's icon.
 */
#include "clickloom/frm_about.hpp"

#include "clickloom/program_icon.hpp"

frmAbout::frmAbout()
    : forms::Form({.caption = "About Clickloom",
                   .border = forms::BorderStyle::FixedDialog,
                   .left = 4380,
                   .top = 2745,
                   .width = 5010,
                   .height = 2250,
                   .icon = nullptr,
                   .show_in_taskbar = false,
                   .title_bar_buttons = false,
                   .closes_like_a_message_box = true}),
      Image1(*this, {"", 120, 120, 480, 480}, kClickloomIcon) {}
