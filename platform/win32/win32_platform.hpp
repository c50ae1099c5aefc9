// What the Win32 contract driver needs beside the public headers: the native
// window of a control, to act on it as a user would, and the scale it is
// laid out at.
#pragma once

#include "platform/forms.hpp"

namespace win32_platform {

forms::NativeHandle control_window(const forms::Control& control);
// The dots per inch that the form is laid out at.
int dpi_of(const forms::Form& form);

}  // namespace win32_platform
