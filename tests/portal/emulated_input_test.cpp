// The portal's path through libei, against the test's own portal and an
// emulated-input server of the test's own behind its ConnectToEIS: once the
// path is ready, whatever takes the device away ends remote control at once
// and closes the portal's session; a pause alone, or a device replaced,
// does not. Skipped where
// the system lacks libei or libeis (Debian 12); run in Debian 13's root.
#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/portal/portal_remote_desktop.hpp"
#include "tests/portal/fake_eis.hpp"
#include "tests/portal/fake_portal.hpp"
#include "tests/portal/portal_test_bus.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using gtk_backend::PointerPath;
using Readiness = PointerPath::Readiness;
using tests::FakeEis;
using tests::pump_until;

void click(PointerPath& path) {
  path.MoveTo(20, 30);
  path.Button(1, true);
  path.Button(1, false);
}

// Once the client has answered a round trip asked now, it has read all
// that the server sent before.
bool client_caught_up(FakeEis& eis) {
  const int answered = eis.answered_round_trips();
  eis.ask_round_trip();
  return pump_until([&] { return eis.answered_round_trips() > answered; });
}

class EmulatedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why_not = FakeEis::why_unavailable();
    if (!why_not.empty()) GTEST_SKIP() << why_not;
    setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
  }

  tests::TempFolder state_;
};

TEST_F(EmulatedInputTest, TheDeviceTakenAwayEndsRemoteControlButAPauseOrAReplacementDoesNot) {
  struct Case {
    const char* what;
    bool pauses;  // the server holds its reading until the pause (fake_eis.hpp)
    std::function<void(std::unique_ptr<FakeEis>&, PointerPath&)> take_away;
    const char* reason;  // nullptr: the clicks go on
  };
  const Case cases[] = {
      {"the connection ended", false, [](auto& eis, PointerPath&) { eis->disconnect(); },
       "the desktop ended its emulated input"},
      {"the server gone", false, [](auto& eis, PointerPath&) { eis.reset(); },
       "the desktop ended its emulated input"},
      {"the device removed", false, [](auto& eis, PointerPath&) { eis->remove_device(); },
       "the desktop removed the device that the clicks go through"},
      {"the device replaced", false,
       [](auto& eis, PointerPath&) {
         eis->replace_device();
         ASSERT_TRUE(client_caught_up(*eis));
       },
       nullptr},
      {"the device paused when a click is due", true,
       [](auto& eis, PointerPath& path) {
         eis->pause_device();
         ASSERT_TRUE(client_caught_up(*eis));
         click(path);
       },
       "the desktop had paused the device that the clicks go through when a click was due"},
      {"the device paused and resumed between clicks", true,
       [](auto& eis, PointerPath&) {
         eis->pause_device();
         ASSERT_TRUE(client_caught_up(*eis));
         eis->resume_device();
         ASSERT_TRUE(client_caught_up(*eis));
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tests::FakePortal portal(tests::private_bus_address(), {});
    auto eis = std::make_unique<FakeEis>();
    if (c.pauses) eis->hold_before_the_clients_start();
    portal.hand_over_emulated_input(eis->new_client_end());
    const gtk_backend::RemoteDesktopPresence presence = gtk_backend::FindRemoteDesktopPortal();
    ASSERT_TRUE(presence.emulated_input);
    const std::unique_ptr<PointerPath> path = gtk_backend::OpenRemoteDesktopPortal(presence);
    int breaks = 0;
    std::optional<desktop::ClickPathBreak> broke;
    path->on_break = [&](const desktop::ClickPathBreak& why) {
      ++breaks;
      broke = why;
    };
    ASSERT_EQ(tests::prepared(*path), Readiness::Ready) << path->why_not();
    if (!c.pauses) {
      click(*path);
      ASSERT_TRUE(pump_until([&] { return eis->pointer_events() == 3; }));
    }
    const int before = eis->pointer_events();

    c.take_away(eis, *path);
    if (c.reason == nullptr) {
      EXPECT_TRUE(pump_until([&] { return path->Prepare() == Readiness::Ready; }));
      click(*path);
      EXPECT_TRUE(pump_until([&] { return eis->pointer_events() == before + 3; }));
      EXPECT_EQ(breaks, 0);
      continue;
    }
    ASSERT_TRUE(pump_until([&] { return broke.has_value(); }));
    EXPECT_EQ(broke->kind, desktop::ClickPathBreak::Kind::DesktopEnded);
    EXPECT_EQ(broke->why, c.reason);
    EXPECT_EQ(path->Prepare(), Readiness::Ended);
    EXPECT_TRUE(pump_until([&] { return portal.session_closes() == 1; }));
    // Nothing more is sent (what a click would send is written as it is
    // made, and read by the server's watch once ready), and the end is
    // told once.
    if (eis != nullptr) {
      const int sent = eis->pointer_events();
      click(*path);
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      EXPECT_EQ(eis->pointer_events(), sent);
    }
    EXPECT_EQ(breaks, 1);
  }
}

}  // namespace
