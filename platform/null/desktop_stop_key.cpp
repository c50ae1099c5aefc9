// The headless stop key: taken unless the test has another program hold it,
// and pressed by the test; the session's other playbacks are a count the
// test sets.
#include <utility>

#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

StopKeyTaken TakeStopKey(std::function<void()> on_press, StopKeyFor) {
  auto& s = null_backend::state();
  StopKeyTaken result;
  if (s.stop_key_binds_later) {
    s.stop_key_asked = result.asked = true;
    return result;
  }
  if (!s.stop_key_handler && s.stop_key_held_elsewhere) {
    result.held_for_session = s.stop_key_held_for_session;
    return result;
  }
  s.stop_key_handler = std::move(on_press);
  result.taken = true;
  result.held_elsewhere = s.stop_key_sets_held_elsewhere;
  return result;
}

void GiveBackStopKey() {
  null_backend::state().stop_key_handler = nullptr;
  null_backend::state().stop_key_asked = false;
}

StopKeyReach TakenStopKeyReach() { return null_backend::state().stop_key_reach; }

void ListenForStop(std::function<void()> on_stop) {
  null_backend::state().session_stop_handler = std::move(on_stop);
}

void StopListeningForStop() { null_backend::state().session_stop_handler = nullptr; }

int StopOtherPlaybacks() {
  auto& s = null_backend::state();
  if (s.session_unreachable) return -1;
  return std::exchange(s.other_playbacks, 0);
}

}  // namespace desktop
