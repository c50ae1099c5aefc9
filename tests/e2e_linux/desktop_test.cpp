/*
 * Drives the real programs in an X session, with simulated mouse and keys as input and with
 * windows and a log file as evidence. start_clickloom must come before the steps that click a
 * control, since it stores the window origin from which at() works out screen points.
 * start_recorder must likewise come before clicks() and wait_for_clicks(), which reread the log
 * that the recorder writes. Larger steps such as add_action and save_as are built from the smaller
 * ones.
 */
#include "tests/e2e_linux/desktop_test.hpp"

#include <chrono>
#include <cstdlib>

namespace e2e {

// session_ is declared first among the members, so it is destroyed last, after both child
// processes and the folder.
DesktopTest::DesktopTest(tests::XSession::Options options) : session_(options) {}

// The programs of this build, or those that CLICKLOOM_PROGRAM_DIR names (an
// installed package's).
std::string DesktopTest::program(const std::string& name) {
  const char* installed = std::getenv("CLICKLOOM_PROGRAM_DIR");
  return std::string(installed != nullptr ? installed : CLICKLOOM_PROGRAM_DIR) + "/" + name;
}

void DesktopTest::start_recorder() {
  const std::string log = folder_.path() + "/clicks.log";
  recorder_ = std::make_unique<tests::ChildProcess>(
      std::vector<std::string>{CLICKLOOM_CLICK_RECORDER, "0", "0", "1024",
                               std::to_string(kRecorderHeight)},
      tests::ProcessOptions{.output_path = log, .quiet = false, .keep_fd = -1});
  // Up to 500 waits of 0.01 s give the recorder about 5 s to print "ready", which it does once its
  // window is mapped.
  for (int i = 0; i < 500 && tests::read_bytes(log).find("ready") == std::string::npos; ++i) {
    pause_for(0.01);
  }
  ASSERT_NE(tests::read_bytes(log).find("ready"), std::string::npos) << "no click recorder";
}

std::vector<tests::Click> DesktopTest::clicks() const {
  return tests::read_clicks(folder_.path() + "/clicks.log");
}

bool DesktopTest::wait_for_clicks(std::size_t count, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The count is checked before the deadline, so a count already reached returns true even when
  // `seconds` is 0.
  while (clicks().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pause_for(0.02);
  }
  return true;
}

void DesktopTest::start_clickloom(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{program("clickloom")};
  command.insert(command.end(), arguments.begin(), arguments.end());
  clickloom_ = std::make_unique<tests::ChildProcess>(command);
  main_window_ = wait_for_window("Clickloom");
  ASSERT_FALSE(main_window_.empty()) << "Clickloom did not open its window";
  // Read once, so at() holds only while the window stays where it first appeared.
  main_origin_ = client_origin(main_window_);
}

void DesktopTest::type_into(const Place& box, const std::string& text) {
  click_at(at(box));
  press_keys({"ctrl+a", "BackSpace"});
  type_text(text);
}

// The drop-down opens on a click; Escape closes it with the keyboard on it,
// Home picks the first entry and Down steps to the next.
void DesktopTest::pick(frm_main::Entry entry) {
  click_at(at(frm_main::cboActions));
  std::vector<std::string> keys{"Escape", "Home"};
  // An entry's value is its distance from the first: 0 sends no Down, 3 sends three.
  for (int i = 0; i < entry; ++i) keys.emplace_back("Down");
  press_keys(keys);
}

void DesktopTest::add_action(frm_main::Entry entry, const std::string& x, const std::string& y) {
  type_into(frm_main::txtXpos, x);
  type_into(frm_main::txtYpos, y);
  pick(entry);
  click_at(at(frm_main::cmdAction));
}

void DesktopTest::add_pause(const std::string& seconds) {
  pick(frm_main::kPauseAction);
  click_at(at(frm_main::cmdAction));
  answer_dialog("Enter Pause Time", seconds);
}

void DesktopTest::answer_dialog(const std::string& title, const std::string& answer,
                                const Typing& typing) {
  ASSERT_FALSE(wait_for_window(title).empty()) << "no dialog " << title;
  pause_for(0.1);  // the dialog's entry takes the keyboard as it maps
  type_text(answer, typing.key_delay_ms);
  pause_for(typing.before_enter);
  press_keys({"Return"});
  // The next step may click the main window, so the dialog has to be gone first.
  ASSERT_TRUE(wait_for_no_window(title)) << title << " stayed open";
}

void DesktopTest::start_loop(const std::string& times) {
  click_at(at(frm_main::cmdStart));
  answer_dialog("Enter Times To Loop", times);
}

void DesktopTest::save_as(const std::string& path) {
  click_at(at(frm_main::cmdSave));
  // answer_dialog waits for the window too, but only after ctrl+a has been sent, so the dialog
  // must be found here first.
  ASSERT_FALSE(wait_for_window("Save As").empty()) << "no Save As dialog";
  pause_for(0.2);
  press_keys({"ctrl+a"});  // the name of the last file picked is offered: type over all of it
  answer_dialog("Save As", path, kFileChooserTyping);
}

}  // namespace e2e
