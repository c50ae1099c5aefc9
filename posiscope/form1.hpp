// The viewer's window: the live cursor position in a small tool window that
// stays above the others.
#pragma once

#include "platform/forms.hpp"

class Form1 : public forms::Form {
 public:
  Form1();

  forms::Frame Frame1{*this, {"Cursor Position", 120, 120, 1695, 1095}};
  forms::Label lblX{Frame1, {"X -", 240, 360, 375, 255}};
  forms::Label lblXpos{Frame1, {"0", 600, 360, 975, 255}};
  forms::Label lblY{Frame1, {"Y -", 240, 720, 375, 255}};
  forms::Label lblYpos{Frame1, {"0", 600, 720, 975, 255}};
  forms::Timer Timer1{*this, /*interval_ms=*/10, [this] { Timer1_Timer(); }};

 protected:
  void Form_Load() override;

 private:
  void Timer1_Timer();
};
