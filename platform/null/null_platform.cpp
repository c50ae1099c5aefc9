// The test API of the headless backend.
#include "platform/null/null_platform.hpp"

#include <algorithm>
#include <limits>

#include "platform/common/backend.hpp"
#include "platform/null/null_state.hpp"

namespace {

null_backend::State fresh_state() {
  null_backend::State fresh;
  // The clock starts at ten in the morning, 10 * 3600 = 36000 seconds after midnight.
  fresh.now = 10 * 3600.0;
  fresh.program_directory = "C:\\Program Files\\Clickloom";
  return fresh;
}

}  // namespace

null_backend::State& null_backend::state() {
  // Built on first use, so a form made during static initialization finds the state ready.
  static State the_state = fresh_state();
  return the_state;
}

namespace null_platform {

using null_backend::state;

void reset() {
  null_backend::State fresh = fresh_state();
  // Forms register only in their constructor, so the list must be carried over before the
  // assignment below replaces everything else: logs, scripted answers, handlers, scheduled actions
  // and the clock.
  fresh.forms = std::move(state().forms);  // forms alive now stay known
  state() = std::move(fresh);
}

// Sets the time without running anything: actions that have become due wait for the next pump of
// events.
void set_clock(double seconds_since_midnight) { state().now = seconds_since_midnight; }
double now() { return state().now; }
// The step is used up by the next SecondsSinceMidnight, which returns the time before the jump;
// now() neither sees nor triggers it.
void step_clock_after_next_reading(double seconds) { state().step_after_next_reading = seconds; }

void answer_input_box(std::string text) { state().input_answers.emplace_back(std::move(text)); }
void cancel_input_box() { state().input_answers.emplace_back(std::nullopt); }
void paste_into_input_box(const std::string& text) {
  constexpr int kNoLimit = std::numeric_limits<int>::max();
  answer_input_box(std::string(forms::backend::fitting_start("", text, kNoLimit)));
}
void answer_file_dialog(std::string path) { state().file_answers.emplace_back(std::move(path)); }
// An empty optional stands for Cancel, which is different from answering with an empty path; the
// dialog then returns false and leaves the file name alone.
void cancel_file_dialog() { state().file_answers.emplace_back(std::nullopt); }
void hold_next_dialog(double seconds) { state().hold_next_dialog = seconds; }

const std::vector<DialogCall>& dialogs() { return state().dialogs; }

std::vector<DialogCall> message_boxes() {
  std::vector<DialogCall> boxes;
  std::copy_if(state().dialogs.begin(), state().dialogs.end(), std::back_inserter(boxes),
               [](const DialogCall& call) { return call.kind == DialogCall::Kind::MsgBox; });
  return boxes;
}

const std::vector<MouseCall>& mouse_log() { return state().mouse; }
void set_cursor_pos_fails(bool fails) { state().cursor_pos_fails = fails; }
void hide_cursor(bool hidden) { state().cursor_out_of_sight = hidden; }
void answer_point_pick(desktop::PointPick result, std::int32_t x, std::int32_t y) {
  state().next_pick = {result, x, y};
}
int point_picks() { return state().point_picks; }
void set_no_click_path(const std::string& why_not) {
  // An empty list of clicks is what makes PrepareClickPath answer Unavailable, whatever the
  // consent time.
  state().input_paths.clicks.clear();
  state().input_paths.no_clicks = why_not;
}
// Counted from the present virtual time: 3 seconds asked for at 36000 gives consent at 36003, and
// moving the clock there is enough to make the path Ready.
void consent_after(double seconds) { state().consent_given_at = state().now + seconds; }
bool break_click_path(const desktop::ClickPathBreak& why) {
  if (!state().click_path_break_handler) return false;
  state().click_path_break_handler(why);
  return true;
}
void move_cursor(std::int32_t x, std::int32_t y) {
  // Set directly, so unlike SetCursorPos it leaves no entry in the mouse log and works even while
  // cursor moves are set to fail.
  state().cursor_x = x;
  state().cursor_y = y;
}

const std::vector<WindowPosCall>& window_pos_log() { return state().window_pos; }

bool is_topmost(const forms::Form& form) {
  bool topmost = false;
  // Replays the log from the start, so the last call with -1 or -2 decides: -1 then -2 gives
  // false. Other values of insert_after leave the state as it was.
  for (const WindowPosCall& call : state().window_pos) {
    if (call.window != form.hWnd()) continue;
    if (call.insert_after == -1) topmost = true;
    if (call.insert_after == -2) topmost = false;
  }
  return topmost;
}

std::vector<std::string> captions_written(const forms::Form& form) {
  std::vector<std::string> captions;
  for (const auto& [window, caption] : state().window_captions) {
    if (window == &form) captions.push_back(caption);
  }
  return captions;
}

bool stop_key_taken() { return static_cast<bool>(state().stop_key_handler); }
void hold_stop_key_elsewhere(bool held, bool for_session) {
  state().stop_key_held_elsewhere = held;
  // The session mark counts only together with a held key, so held false clears both whatever
  // for_session says. TakeStopKey looks at them only while this program has no handler of its own.
  state().stop_key_held_for_session = held && for_session;
}
void hold_stop_key_sets_elsewhere(std::vector<std::string> sets) {
  state().stop_key_sets_held_elsewhere = std::move(sets);
}
bool press_stop_key() {
  if (!stop_key_taken()) return false;
  auto handler = state().stop_key_handler;  // it may give the key back
  handler();
  return true;
}

void set_stop_key_reach(desktop::StopKeyReach reach) { state().stop_key_reach = reach; }
// While set, TakeStopKey only records that the key was asked for and drops the handler, so
// press_stop_key has nothing new to call.
void bind_stop_key_later(bool later) { state().stop_key_binds_later = later; }
bool stop_key_asked() { return state().stop_key_asked; }

void set_other_playbacks(int count) { state().other_playbacks = count; }
int other_playbacks() { return state().other_playbacks; }
bool stop_from_another_program() {
  if (!state().session_stop_handler) return false;
  // The copy keeps the function alive while it runs, even if it clears the stored handler.
  auto handler = state().session_stop_handler;  // it may stop the listening
  handler();
  return true;
}
void set_session_unreachable(bool unreachable) { state().session_unreachable = unreachable; }

const std::vector<StartCall>& started_programs() { return state().started; }
const std::vector<CaptionWrite>& caption_log() { return state().label_captions; }
void set_start_fails(bool fails) { state().start_fails = fails; }

}  // namespace null_platform
