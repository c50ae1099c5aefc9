// The main program starts with its main window.
#include "clickloom/frm_main.hpp"

std::unique_ptr<forms::Form> forms::CreateStartupForm() { return std::make_unique<frmMain>(); }
