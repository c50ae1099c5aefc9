// The headless Z order: each call is logged, and the test reads a form's
// always-on-top state from the log.
#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  null_backend::state().window_pos.push_back({window, insert_after, x, y, cx, cy, flags});
  return 1;
}

}  // namespace desktop
