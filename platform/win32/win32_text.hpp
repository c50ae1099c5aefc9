// Text crosses into Win32 as UTF-16 and comes back as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace win32_backend {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace win32_backend
