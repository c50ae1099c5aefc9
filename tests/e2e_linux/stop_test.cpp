// Stopping playbacks as users meet them: a key that another program let go,
// Alt+Esc that a window manager keeps, two programs playing at once, Esc
// with Shift held, `clickloom --stop` from a shell (with another client
// meddling with the playback's marked window), and --play that never waits
// for a person.
#include <chrono>
#include <thread>
#include <vector>

#include "tests/e2e_linux/desktop_test.hpp"

// Last: Xlib's macros (None, Bool, Status) clash with names in GoogleTest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace e2e {
namespace {

constexpr const char* kTwoClicksFile =
    "\"< Left Click > at (120,45)\"\r\n\"< Right Click > at (200,50)\"\r\n\"-\"\r\n"
    "\"10-0120-0045-000\"\r\n\"01-0200-0050-000\"\r\n";

// The windows on the root that carry a playback's mark, as any client sees them.
std::vector<Window> marked_windows(Display* display) {
  const Atom mark = XInternAtom(display, "_CLICKLOOM_PLAYBACK", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  std::vector<Window> marked;
  for (unsigned int i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, children[i], mark, 0, 1, False, AnyPropertyType, &type, &format,
                       &items, &left, &data);
    if (data != nullptr) XFree(data);
    if (type != 0) marked.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return marked;
}

class StopTest : public DesktopTest {
 protected:
  explicit StopTest(tests::XSession::Options options = {}) : DesktopTest(options) {}
  std::unique_ptr<tests::ChildProcess> play_1000() {
    return std::make_unique<tests::ChildProcess>(
        std::vector<std::string>{program("clickloom"), "--play", "1000", list_});
  }
  int run(const std::vector<std::string>& argv) {
    tests::ChildProcess command(argv);
    if (!command.wait_for_exit(10)) return -1;
    return command.exit_status();
  }

  const std::string list_ = folder_.file("two clicks.cla", kTwoClicksFile);
};

// An X client of the test holds Escape as the playback begins, then quits.
TEST_F(StopTest, AKeyThatAnotherClientLetGoIsRetakenAndEscThenStopsWithinAPass) {
  start_recorder();
  Display* holder = XOpenDisplay(nullptr);
  ASSERT_NE(holder, nullptr);
  XGrabKey(holder, XKeysymToKeycode(holder, XK_Escape), 0, DefaultRootWindow(holder), False,
           GrabModeAsync, GrabModeAsync);
  XSync(holder, False);
  auto clickloom = play_1000();
  ASSERT_FALSE(wait_for_window("Clickloom - pass [0-9,]+ of 1,000 - Esc is taken by another "
                               "program",
                               10)
                   .empty());
  XCloseDisplay(holder);  // its grab goes with it
  ASSERT_FALSE(wait_for_window("Clickloom - pass [0-9,]+ of 1,000 - Esc stops", 2).empty())
      << "the key was not taken back";
  ASSERT_TRUE(wait_for_clicks(2, 10));
  focus_window_under_pointer();  // the recorder, where the clicks land
  const std::size_t before = clicks().size();
  press_keys({"Escape"});
  ASSERT_TRUE(clickloom->wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom->exit_status(), 3);
  EXPECT_LE(clicks().size(), before + 2);  // at most the rest of one pass
}

// Alt+Esc held by another client: the caption names it, the key is taken
// once it is free, and Alt+Esc then stops.
TEST_F(StopTest, EscWithAModifierThatAnotherClientHoldsIsNamedAndRetakenOnceFree) {
  start_recorder();
  Display* holder = XOpenDisplay(nullptr);
  ASSERT_NE(holder, nullptr);
  XGrabKey(holder, XKeysymToKeycode(holder, XK_Escape), Mod1Mask, DefaultRootWindow(holder), False,
           GrabModeAsync, GrabModeAsync);
  XSync(holder, False);
  auto clickloom = play_1000();
  ASSERT_FALSE(wait_for_window("Clickloom - pass [0-9,]+ of 1,000 - Esc stops, Alt\\+Esc is taken "
                               "by another program",
                               10)
                   .empty());
  XCloseDisplay(holder);
  ASSERT_FALSE(wait_for_window("Clickloom - pass [0-9,]+ of 1,000 - Esc stops", 2).empty())
      << "Alt+Esc was not taken back";
  ASSERT_TRUE(wait_for_clicks(2, 10));
  focus_window_under_pointer();
  press_keys({"alt+Escape"});
  ASSERT_TRUE(clickloom->wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom->exit_status(), 3);
}

// The second program cannot take Esc from the first, but the first one's Esc
// stops both, and the second one's caption says so.
TEST_F(StopTest, OneEscStopsTwoPlayingProgramsAndShiftEscStopsToo) {
  start_recorder();
  auto first = play_1000();
  ASSERT_TRUE(wait_for_clicks(2, 10));
  auto second = play_1000();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (windows_titled("Clickloom - pass [0-9,]+ of 1,000 - Esc stops").size() < 2 &&
         std::chrono::steady_clock::now() < deadline) {
    pause_for(0.05);
  }
  ASSERT_EQ(windows_titled("Clickloom - pass [0-9,]+ of 1,000 - Esc stops").size(), 2u)
      << "the second one never began, or its caption says something else";
  focus_window_under_pointer();
  press_keys({"shift+Escape"});
  ASSERT_TRUE(first->wait_for_exit(5)) << "the first one still plays";
  ASSERT_TRUE(second->wait_for_exit(5)) << "the second one still plays";
  EXPECT_EQ(first->exit_status(), 3);
  EXPECT_EQ(second->exit_status(), 3);
}

TEST_F(StopTest, StopFromAShellStopsThePlaybackAndSaysWhenNoneWasPlaying) {
  start_recorder();
  auto clickloom = play_1000();
  ASSERT_TRUE(wait_for_clicks(2, 10));
  EXPECT_EQ(run({program("clickloom"), "--stop"}), 0);
  ASSERT_TRUE(clickloom->wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom->exit_status(), 3);
  EXPECT_EQ(run({program("clickloom"), "--stop"}), 1);
}

// Any client may destroy the playback's marked window: the playback makes it
// anew, still hears `clickloom --stop`, and ends as a stopped playback does.
TEST_F(StopTest, APlaybackWhoseMarkedWindowAnotherClientDestroyedIsStillStoppedFromAShell) {
  start_recorder();
  auto clickloom = play_1000();
  ASSERT_TRUE(wait_for_clicks(2, 10));
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const std::vector<Window> first = marked_windows(other);
  ASSERT_EQ(first.size(), 1u);
  XDestroyWindow(other, first[0]);
  XSync(other, False);
  std::vector<Window> anew;
  for (int tries = 0; tries < 100 && (anew.empty() || anew[0] == first[0]); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    anew = marked_windows(other);
  }
  XCloseDisplay(other);
  ASSERT_EQ(anew.size(), 1u) << "no marked window made anew";
  EXPECT_NE(anew[0], first[0]);
  EXPECT_EQ(run({program("clickloom"), "--stop"}), 0);
  ASSERT_TRUE(clickloom->wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom->exit_status(), 3);
}

// A window that another client marked as a playback's, with the very mark
// and all, answers no stop: `--stop` says that nothing was playing.
TEST_F(StopTest, AMarkedWindowThatIsNoPlaybackIsNotCountedAsStopped) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const Window fake = XCreateWindow(other, DefaultRootWindow(other), -1, -1, 1, 1, 0, 0, InputOnly,
                                    CopyFromParent, 0, nullptr);
  const unsigned long pid = 1;
  XChangeProperty(other, fake, XInternAtom(other, "_CLICKLOOM_PLAYBACK", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(other, False);
  EXPECT_EQ(run({program("clickloom"), "--stop"}), 1);
  XCloseDisplay(other);
}

TEST_F(StopTest, PlayEndsWithItsStatusAndNeverWaitsForAPerson) {
  const std::string errors = folder_.path() + "/errors.txt";
  const std::string missing = folder_.path() + "/missing.cla";
  const auto started = std::chrono::steady_clock::now();
  tests::ChildProcess play({"/bin/sh", "-c", "exec \"$0\" --play 3 \"$1\" 2>\"$2\"",
                            program("clickloom"), missing, errors});
  ASSERT_TRUE(play.wait_for_exit(2)) << "--play waited";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(play.exit_status(), 1);
  EXPECT_EQ(tests::read_bytes(errors), "clickloom: " + missing + ": File Not Found.\n");

  // Without a display: 4 for --play and --stop alike.
  EXPECT_EQ(run({"/usr/bin/env", "-u", "DISPLAY", program("clickloom"), "--play", "1", list_}), 4);
  EXPECT_EQ(run({"/usr/bin/env", "-u", "DISPLAY", program("clickloom"), "--stop"}), 4);
}

class StopUnderOpenboxTest : public StopTest {
 protected:
  StopUnderOpenboxTest() : StopTest({.window_manager = true}) {}
};

// openbox's own keys hold Alt+Esc.
TEST_F(StopUnderOpenboxTest, TheCaptionSaysThatAltEscIsTheWindowManagers) {
  start_recorder();
  auto clickloom = play_1000();
  EXPECT_FALSE(wait_for_window("Clickloom - pass [0-9,]+ of 1,000 - Esc stops, Alt\\+Esc is taken "
                               "by another program",
                               10)
                   .empty());
  ASSERT_TRUE(wait_for_clicks(2, 10));
  focus_window_under_pointer();
  press_keys({"Escape"});
  ASSERT_TRUE(clickloom->wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom->exit_status(), 3);
}

}  // namespace
}  // namespace e2e
