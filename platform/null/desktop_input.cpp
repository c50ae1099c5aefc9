// The headless cursor and mouse buttons: every call is logged against the
// virtual clock.
#include <utility>

#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  auto& s = null_backend::state();
  // Logged before the failure check, so a refused move still appears in the log although the
  // cursor stays where it was.
  s.mouse.push_back({null_platform::MouseCall::Kind::Move, x, y, 0, 0, 0, s.now});
  if (s.cursor_pos_fails) return 0;
  s.cursor_x = x;
  s.cursor_y = y;
  return 1;
}

void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extra_info) {
  auto& s = null_backend::state();
  // A button event goes to the log alone: dx and dy are kept as given and the cursor does not
  // move.
  s.mouse.push_back(
      {null_platform::MouseCall::Kind::Button, dx, dy, flags, data, extra_info, s.now});
}

std::int32_t GetCursorPos(POINT* point) {
  const auto& s = null_backend::state();
  // The caller's point is left unwritten when the cursor can't be read.
  if (s.cursor_out_of_sight) return 0;
  point->x = s.cursor_x;
  point->y = s.cursor_y;
  return 1;
}

bool CursorOutOfSight() { return null_backend::state().cursor_out_of_sight; }

// The answer the test gave, once; the pointer goes where the user clicked.
PointPick PickPoint(POINT* point) {
  auto& s = null_backend::state();
  ++s.point_picks;
  const null_backend::State::Pick pick = s.next_pick;
  // Resetting the answer makes it count for one call; a later pick gets a default Pick unless the
  // test answers again.
  s.next_pick = {};
  if (pick.result == PointPick::Picked) {
    s.cursor_x = pick.x;
    s.cursor_y = pick.y;
    *point = {pick.x, pick.y};
  }
  return pick.result;
}

const InputPaths& DesktopInputPaths() { return null_backend::state().input_paths; }

ClickPathState PrepareClickPath() {
  const auto& s = null_backend::state();
  if (s.input_paths.clicks.empty()) return ClickPathState::Unavailable;
  // Consent holds from its exact moment: with consent at 36005, a clock of 36004 still awaits it
  // and 36005 is Ready.
  return s.now < s.consent_given_at ? ClickPathState::AwaitingConsent : ClickPathState::Ready;
}

void ListenForClickPathBreak(std::function<void(const ClickPathBreak&)> on_break) {
  null_backend::state().click_path_break_handler = std::move(on_break);
}

}  // namespace desktop
