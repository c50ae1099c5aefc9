// The headless stop key: taken unless the test has another program hold it,
// and pressed by the test.
#include <utility>

#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

bool TakeStopKey(std::function<void()> on_press) {
  auto& s = null_backend::state();
  if (s.stop_key_held_elsewhere) return false;
  s.stop_key_handler = std::move(on_press);
  return true;
}

void GiveBackStopKey() { null_backend::state().stop_key_handler = nullptr; }

}  // namespace desktop
