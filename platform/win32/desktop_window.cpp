// A window's place in the Z order: user32, called as named.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {

std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  return ::SetWindowPos(static_cast<HWND>(window), reinterpret_cast<HWND>(insert_after), x, y, cx,
                        cy, flags);
}

}  // namespace desktop
