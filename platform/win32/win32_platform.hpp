// What the Win32 contract driver needs beside the public headers: the native
// window of a control, to act on it as a user would.
#pragma once

#include "platform/forms.hpp"

namespace win32_platform {

forms::NativeHandle control_window(const forms::Control& control);

}  // namespace win32_platform
