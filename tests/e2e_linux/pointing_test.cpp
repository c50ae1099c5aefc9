// Building the list by pointing, on the real desktop: F8 takes the pointer's
// position, F9 records the clicks made in another program's window.
#include <chrono>

#include "tests/e2e_linux/desktop_test.hpp"

// Last: Xlib's macros (None, Bool, Status) clash with names in GoogleTest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

using namespace frm_main;

// Asks for the primary selection as a program does when it pastes it, with
// the window under `point` as the requestor, and waits until the owner has
// answered by writing the text on that window.
bool paste_primary_into_window_at(Point point) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  move_to(point);
  Window root = 0;
  Window requestor = 0;
  int root_x = 0;
  int root_y = 0;
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &requestor, &root_x, &root_y, &x, &y,
                &buttons);
  const Atom property = XInternAtom(display, "CLICKLOOM_TEST_PASTE", False);
  XSelectInput(display, requestor, PropertyChangeMask);
  XConvertSelection(display, XA_PRIMARY, XInternAtom(display, "UTF8_STRING", False), property,
                    requestor, CurrentTime);
  XFlush(display);
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    while (!answered && XCheckTypedWindowEvent(display, requestor, PropertyNotify, &event)) {
      answered = event.xproperty.atom == property && event.xproperty.state == PropertyNewValue;
    }
    pause_for(0.02);
  }
  XCloseDisplay(display);
  return answered;
}

class PointingTest : public DesktopTest {
 protected:
  void SetUp() override {
    start_recorder();
    start_clickloom();
  }
};

TEST_F(PointingTest, F8TakesThePointAndShiftF8AddsIt) {
  move_to({321, 54});
  press_keys({"F8"});
  pick(kLeftClick);
  click_at(at(cmdAction));
  move_to({500, 60});
  press_keys({"shift+F8"});
  const std::string path = folder_.path() + "/pointed.cla";
  save_as(path);
  EXPECT_EQ(tests::read_bytes(path),
            "\"< Left Click > at (321,54)\"\r\n"
            "\"< Left Click > at (500,60)\"\r\n"
            "\"-\"\r\n"
            "\"10-0321-0054-000\"\r\n"
            "\"10-0500-0060-000\"\r\n");
}

TEST_F(PointingTest, ARecordingOfThreeClicksPlaysBackAtTheSamePointsAndRhythm) {
  press_keys({"F9"});
  ASSERT_FALSE(wait_for_window("Clickloom - recording, 0 clicks - Esc ends").empty());
  click_at({100, 30});
  pause_for(0.3);  // no pause between these two
  click_at({200, 40}, 3);
  pause_for(0.5);
  click_at(at(lstActions));  // Clickloom's own window: left out, and no pause begins
  pause_for(0.8);            // a pause of one second in all, the settle counted
  click_at({300, 50});
  ASSERT_FALSE(wait_for_window("Clickloom - recording, 3 clicks - Esc ends").empty());
  ASSERT_TRUE(wait_for_clicks(3, 10));  // the recorder still saw its presses
  press_keys({"Escape"});
  ASSERT_FALSE(wait_for_window("Clickloom").empty()) << "Esc did not end the recording";

  const std::string path = folder_.path() + "/recorded.cla";
  save_as(path);
  EXPECT_EQ(tests::read_bytes(path),
            "\"< Left Click > at (100,30)\"\r\n"
            "\"< Right Click > at (200,40)\"\r\n"
            "\"[ Pause Action ] for 001 seconds  at (300,50)\"\r\n"
            "\"< Left Click > at (300,50)\"\r\n"
            "\"-\"\r\n"
            "\"10-0100-0030-000\"\r\n"
            "\"01-0200-0040-000\"\r\n"
            "\"00-0300-0050-001\"\r\n"
            "\"10-0300-0050-000\"\r\n");

  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(6, 15));
  const std::vector<tests::Click> seen = clicks();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i + 3].button, seen[i].button);
    EXPECT_EQ(seen[i + 3].x, seen[i].x);
    EXPECT_EQ(seen[i + 3].y, seen[i].y);
  }
  EXPECT_GE(seen[5].pressed - seen[4].pressed, 1.18);
  EXPECT_LT(seen[5].pressed - seen[4].pressed, 2.0);
}

class RecordingUnderAWindowManagerTest : public DesktopTest {
 protected:
  RecordingUnderAWindowManagerTest() : DesktopTest({.window_manager = true}) {}
  void SetUp() override {
    start_recorder();
    start_clickloom();
  }
};

// A program that pasted Clickloom's selection is still another program, and
// the title bar that the window manager draws is still Clickloom's.
TEST_F(RecordingUnderAWindowManagerTest, RecordsAProgramThatPastedItsSelectionButNotItsTitleBar) {
  click_at(at(txtXpos));
  press_keys({"ctrl+a"});  // X Pos's text selected: Clickloom owns the primary selection
  ASSERT_TRUE(paste_primary_into_window_at({100, 30})) << "the paste was not answered";
  click_at(at(txtXpos));
  press_keys({"F9"});
  ASSERT_FALSE(wait_for_window("Clickloom - recording, 0 clicks - Esc ends").empty());
  click_at({main_origin_.x + 100, main_origin_.y - 8});  // the frame's title bar
  pause_for(0.5);
  EXPECT_EQ(windows_titled("Clickloom - recording, 0 clicks - Esc ends").size(), 1u)
      << "the title bar's click was recorded";
  click_at({100, 30});  // the program that pasted
  EXPECT_FALSE(wait_for_window("Clickloom - recording, 1 click - Esc ends", 3).empty())
      << "the click in the program that pasted was not recorded";
  ASSERT_TRUE(wait_for_clicks(1, 5));
  EXPECT_EQ(clicks().size(), 1u);
}

}  // namespace
}  // namespace e2e
