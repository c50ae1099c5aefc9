// The remote-desktop portal's client against a portal of the test's own on
// a private session bus: the consent kept by a restore token (and a token
// refused), and a started session that the desktop's side ends.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/portal/portal_remote_desktop.hpp"
#include "tests/portal/fake_portal.hpp"
#include "tests/portal/portal_test_bus.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using gtk_backend::PointerPath;
using Readiness = PointerPath::Readiness;

using tests::prepared;
using tests::pump_until;

// The portal's path as the session opens it, from the probe of the portal
// (its version); on the streams, as the fake portal hands over no libei
// connection.
std::unique_ptr<PointerPath> open_portal_path() {
  // The probe looks for a running portal, so each test builds its FakePortal before it calls this.
  gtk_backend::RemoteDesktopPresence presence = gtk_backend::FindRemoteDesktopPortal();
  presence.emulated_input = false;
  return gtk_backend::OpenRemoteDesktopPortal(presence);
}

class PortalSessionTest : public ::testing::Test {
 protected:
  // Points the program's state at a temporary folder, so a token the user really keeps there is
  // left alone. state_ is declared further down but is built before this body runs.
  PortalSessionTest() { setenv("XDG_STATE_HOME", state_.path().c_str(), 1); }

  std::string token_file() const { return state_.path() + "/clickloom/remote-desktop-token"; }
  void keep_token(const std::string& token) const {
    // Stands for what an earlier run left: the token and a newline, for the owner's eyes only. A
    // failed ASSERT here leaves just this helper, and the test goes on.
    ASSERT_EQ(system(("mkdir -p '" + state_.path() + "/clickloom'").c_str()), 0);
    state_.file("clickloom/remote-desktop-token", token + "\n");
    chmod(token_file().c_str(), 0600);
  }
  std::optional<std::string> kept_token() const {
    // A missing file gives nullopt, which is not the same as an empty one. The bytes include the
    // newline, hence the "\n" in the expected values.
    if (access(token_file().c_str(), F_OK) != 0) return std::nullopt;
    return tests::read_bytes(token_file());
  }

  tests::TempFolder state_;
};

TEST_F(PortalSessionTest, KeepsTheConsentWhereThePortalCanAndAsksPastARefusedToken) {
  struct Case {
    const char* what;
    unsigned version;
    bool refuses_tokens;
    const char* kept_before;  // nullptr: no token kept
    const char* new_token;
    std::vector<std::string> tokens_given;  // per SelectDevices; "" for none
    std::optional<std::string> kept_after;
  };
  // In the third case the first SelectDevices brings stale-token and gets an error, the second
  // brings none and passes, and Start returns fresh-token, which replaces the file. In the fourth
  // the token is accepted but none comes back, so the old file has to go.
  const Case cases[] = {
      {"version 2, the first run", 2, false, nullptr, "fresh-token", {""}, "fresh-token\n"},
      {"version 2, a kept token given and replaced",
       2,
       false,
       "kept-token",
       "fresh-token",
       {"kept-token"},
       "fresh-token\n"},
      {"version 2, the kept token refused: asked once more without it",
       2,
       true,
       "stale-token",
       "fresh-token",
       {"stale-token", ""},
       "fresh-token\n"},
      {"version 2, no token returned: none kept",
       2,
       false,
       "kept-token",
       "",
       {"kept-token"},
       std::nullopt},
      {"version 1: no persistence asked, no token kept", 1, false, nullptr, "", {""}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one state folder, so the token of the case before is removed first.
    unlink(token_file().c_str());
    if (c.kept_before != nullptr) keep_token(c.kept_before);
    // The fields left out keep their defaults: pointer calls succeed and the user consents. The
    // portal is destroyed at the end of each pass, which frees its name for the next.
    tests::FakePortal portal(tests::private_bus_address(),
                             {c.version, c.refuses_tokens, c.new_token});
    {
      // The path lives only in this block, so the token file is checked as it stands after the
      // path is gone.
      const std::unique_ptr<PointerPath> path = open_portal_path();
      ASSERT_EQ(prepared(*path), Readiness::Ready) << path->why_not();
    }
    const auto selections = portal.selections();
    // Stops the test on a mismatch, as the loop below indexes tokens_given by the number of
    // selections.
    ASSERT_EQ(selections.size(), c.tokens_given.size());
    for (std::size_t i = 0; i < selections.size(); ++i) {
      // Version 1 must not be sent the option at all, not even with a value of 0.
      EXPECT_EQ(selections[i].persist_mode_given, c.version >= 2);
      if (c.version >= 2) {
        EXPECT_EQ(selections[i].persist_mode, 2u);
      }
      EXPECT_EQ(selections[i].restore_token, c.tokens_given[i]);
    }
    EXPECT_EQ(kept_token(), c.kept_after);
  }
}

// The user's Cancel is no refused token: not asked again past it, and told
// as the user's own choice.
TEST_F(PortalSessionTest, AConsentRefusedInTheDialogIsToldAndNotAskedAgain) {
  // With a token kept, a client that took the user's refusal for a refused token would have
  // something to drop, and would show itself by a second selection.
  keep_token("kept-token");
  // The last true is user_refuses, so SelectDevices passes and Start answers 1.
  tests::FakePortal portal(tests::private_bus_address(), {2, false, "", false, true});
  const std::unique_ptr<PointerPath> path = open_portal_path();
  EXPECT_EQ(prepared(*path), Readiness::Refused);
  EXPECT_EQ(path->why_not(),
            "The consent to remote control was refused in the desktop's dialog. To play, start "
            "the playback again and allow remote control there.");
  EXPECT_EQ(portal.selections().size(), 1u);
}

TEST_F(PortalSessionTest, ASessionTheDesktopEndsBreaksThePathAtOnce) {
  struct Case {
    const char* what;
    bool pointer_fails;
    // Takes the owning pointer by reference, so that a case can destroy the portal.
    std::function<void(std::unique_ptr<tests::FakePortal>&, PointerPath&)> end;
    const char* reason;
  };
  // The last reason carries the error text that FakePortal replies with when pointer_fails is set,
  // so the two have to change together.
  const Case cases[] = {
      {"Session.Closed", false, [](auto& portal, PointerPath&) { portal->close_session(); },
       "the desktop closed the remote-desktop session"},
      {"the portal leaves the bus", false, [](auto& portal, PointerPath&) { portal.reset(); },
       "the desktop portal (xdg-desktop-portal) left the session"},
      {"a pointer call refused", true, [](auto&, PointerPath& path) { path.MoveTo(10, 10); },
       "the desktop portal took no pointer event (Session is not active)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto portal = std::make_unique<tests::FakePortal>(
        tests::private_bus_address(), tests::FakePortal::Behaviour{2, false, "", c.pointer_fails});
    const std::unique_ptr<PointerPath> path = open_portal_path();
    std::optional<desktop::ClickPathBreak> broke;
    // Set before the path is prepared, so that a break during the opening is recorded too.
    path->on_break = [&](const desktop::ClickPathBreak& why) { broke = why; };
    ASSERT_EQ(prepared(*path), Readiness::Ready) << path->why_not();
    // A signal match still on its way to the bus would let the session's end pass unheard.
    tests::settle_with_the_bus();
    c.end(portal, *path);
    ASSERT_TRUE(pump_until([&] { return broke.has_value(); }));
    EXPECT_EQ(broke->kind, desktop::ClickPathBreak::Kind::DesktopEnded);
    EXPECT_EQ(broke->why, c.reason);
    // Asked again after the break, the path has to say that it ended rather than open a new
    // session.
    EXPECT_EQ(path->Prepare(), Readiness::Ended);
    // Nothing more is sent on an ended session.
    const int calls = portal != nullptr ? portal->pointer_calls() : 0;
    path->MoveTo(10, 10);
    path->Button(1, true);
    // Compared with the count taken after the break, not with 0, since the refused call of the
    // last case is already in it. Where the portal has left there is no count, and the two calls
    // only have to return.
    if (portal != nullptr) {
      EXPECT_EQ(portal->pointer_calls(), calls);
    }
  }
}

}  // namespace
