// The fixture of the end-to-end stories: a private X display, the click
// recorder over the top band of the screen, and the real programs, driven
// only as a user drives them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e_linux/desktop_user.hpp"
#include "tests/e2e_linux/layout.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/click_log.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/x_session.hpp"

namespace e2e {

// The band at the top of the screen that the recorder covers: no window of
// the programs lies there, so clicks played there land in the recorder.
inline constexpr int kRecorderHeight = 100;

// How fast the user types into a dialog, and how long they look before
// pressing Enter.
struct Typing {
  int key_delay_ms = 12;
  double before_enter = 0;
};

// xdotool types into GTK's file chooser reliably only this slowly, and
// the chooser drops an Enter that comes while it still looks up the folder
// of the typed path.
inline constexpr Typing kFileChooserTyping{50, 0.5};

class DesktopTest : public ::testing::Test {
 protected:
  explicit DesktopTest(tests::XSession::Options options = {});

  static std::string program(const std::string& name);

  // Starts the click recorder and waits until its window is up.
  void start_recorder();
  std::vector<tests::Click> clicks() const;
  // Waits until the recorder has seen `count` clicks, up to `seconds`.
  bool wait_for_clicks(std::size_t count, double seconds);

  // Starts Clickloom, with `arguments`, and waits for its main window.
  void start_clickloom(const std::vector<std::string>& arguments = {});
  Point at(const Place& control) const { return control.center_on(main_origin_); }

  // The user's steps on the main window.
  void type_into(const Place& box, const std::string& text);
  void pick(frm_main::Entry entry);
  void add_action(frm_main::Entry entry, const std::string& x, const std::string& y);
  void add_pause(const std::string& seconds);
  void answer_dialog(const std::string& title, const std::string& answer, const Typing& typing);
  void answer_dialog(const std::string& title, const std::string& answer) {
    answer_dialog(title, answer, Typing{});
  }
  void start_loop(const std::string& times);
  // Save List, its dialog answered with `path`.
  void save_as(const std::string& path);

  tests::XSession session_;
  tests::TempFolder folder_;
  std::unique_ptr<tests::ChildProcess> recorder_;
  std::unique_ptr<tests::ChildProcess> clickloom_;
  std::string main_window_;
  Point main_origin_;
};

}  // namespace e2e
