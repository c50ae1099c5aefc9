// The About box.
#pragma once

#include "clickloom/help_place.hpp"
#include "platform/forms.hpp"

// Each control receives the form as its container while the form is being constructed, in the
// order declared here. The label texts are fixed except for the two help lines, which
// WhereHelpIs() supplies at that moment, and OK unloads the form.
class frmAbout : public forms::Form {
 public:
  frmAbout();

  forms::Image Image1;
  forms::Label Label1{*this,
                      {"Clickloom", 600, 120, 2895, 375},
                      {.name = "Verdana", .points = 14.25, .bold = true, .underline = true}};
  forms::Label Label2{*this,
                      {"Version 1.0", 600, 600, 1455, 255},
                      {.name = "Verdana", .points = 9, .bold = true, .italic = true}};
  forms::Label Label3{*this, {"By Clickloom's authors", 240, 960, 2415, 255}};
  // Where help is on this system.
  forms::Label Label4{*this, {WhereHelpIs().first_line, 240, 1320, 2295, 255}};
  forms::Label Label5{*this, {WhereHelpIs().second_line, 240, 1680, 2535, 255}};
  forms::CommandButton Command1{*this, {"OK", 3840, 240, 975, 375}, [this] { Unload(); }};
};
