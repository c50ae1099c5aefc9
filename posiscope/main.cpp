// The viewer starts with its only window.
#include "posiscope/form1.hpp"

std::unique_ptr<forms::Form> forms::CreateStartupForm() { return std::make_unique<Form1>(); }
