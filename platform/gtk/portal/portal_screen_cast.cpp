/*
 * Asks the desktop portal for a monitor screen cast in three chained requests and reads the
 * pointer's place from its cursor metadata. PortalChain calls back into the class for each step's
 * options, parameters and results, and the session made by the first step is passed to the later
 * ones. When Start yields streams, the PipeWire descriptor is asked for, and its arrival creates
 * the reader that Position consults. Until then Position has nothing to give. Whatever goes wrong
 * ends in tell, which prints only the first reason.
 */
#include "platform/gtk/portal/portal_screen_cast.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/portal/portal_chain.hpp"
#include "platform/gtk/portal/restore_token_store.hpp"

namespace gtk_backend {
namespace {

constexpr guint32 kMonitorSource = 1;
constexpr guint32 kCursorAsMetadata = 4;
// Kept until the user revokes it (ScreenCast version 4 on).
constexpr guint32 kPersistUntilRevoked = 2;

// A session of every monitor with the cursor as metadata; Start is where
// the desktop asks the user, and gives the streams and the next token.
enum class Step { CreateSession, SelectSources, Start };
// Start alone gets the consent limit, since it may wait for a person to answer a dialog.
constexpr std::array kSteps{
    // in the order of Step
    PortalStep{kScreenCast, "CreateSession", kSetupAnswerSeconds},
    PortalStep{kScreenCast, "SelectSources", kSetupAnswerSeconds},
    PortalStep{kScreenCast, "Start", kConsentAnswerSeconds},
};

const char* program_name() { return g_get_prgname() != nullptr ? g_get_prgname() : "posiscope"; }

class PortalScreenCast final : public ScreenCastCursor {
 public:
  PortalScreenCast()
      : tokens_(restore_token_path(kScreenCastTokenName)),
        chain_(kSteps, "screen-cast",
               step_handlers(this, &PortalScreenCast::add_options, &PortalScreenCast::parameters,
                             &PortalScreenCast::take_results)) {
    // Run waits for the constructor's body because the handlers use session_, streams_ and
    // cursor_, which are declared after chain_ and do not exist while it is initialised.
    chain_.Run();
  }

  ~PortalScreenCast() override {
    // The descriptor's callback captures this, so a request under way is cancelled first. The
    // reader then goes before the session whose streams it reads is closed.
    if (cancellable_ != nullptr) g_cancellable_cancel(cancellable_.get());
    cursor_.reset();
    chain_.CloseSession(session_);
  }
  PortalScreenCast(const PortalScreenCast&) = delete;
  PortalScreenCast& operator=(const PortalScreenCast&) = delete;

  // A failed chain is noticed here, when the caller polls, and not at the moment it fails. A
  // reader with a reason to report is still asked for its place.
  std::optional<LayoutPoint> Position() override {
    if (chain_.state() == PortalChain::State::Failed) tell(chain_.why_not());
    if (cursor_ == nullptr) return std::nullopt;
    if (!cursor_->why_not().empty()) tell(cursor_->why_not());
    return cursor_->Position();
  }

 private:
  void add_options(Step step, GVariantBuilder& options) {
    switch (step) {
      case Step::CreateSession:
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(chain_.NewToken().c_str()));
        break;
      case Step::SelectSources: {
        g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kMonitorSource));
        g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(TRUE));
        g_variant_builder_add(&options, "{sv}", "cursor_mode",
                              g_variant_new_uint32(kCursorAsMetadata));
        // Asking for persistence is what lets Start's results carry a restore token, which
        // take_results saves for the next run.
        g_variant_builder_add(&options, "{sv}", "persist_mode",
                              g_variant_new_uint32(kPersistUntilRevoked));
        const std::string token = tokens_.Load();
        // Load gives an empty string for a missing or rejected file, and the option is then left
        // out, so the portal treats the request as a first one.
        if (!token.empty())
          g_variant_builder_add(&options, "{sv}", "restore_token",
                                g_variant_new_string(token.c_str()));
        break;
      }
      case Step::Start:
        break;
    }
  }

  // CreateSession has no session handle to pass yet, SelectSources puts the handle before the
  // options, and Start has a parent window string between the two. The "@" places the finished
  // options dictionary in the tuple as it is.
  GVariant* parameters(Step step, GVariant* options) const {
    switch (step) {
      case Step::CreateSession:
        return g_variant_new("(@a{sv})", options);
      case Step::Start:
        return g_variant_new("(os@a{sv})", session_.c_str(), "", options);
      default:
        return g_variant_new("(o@a{sv})", session_.c_str(), options);
    }
  }

  bool take_results(Step step, GVariant* results) {
    if (step == Step::CreateSession) {
      if (!chain_.TakeSession(results, "screen-cast", session_)) return false;
    } else if (step == Step::Start) {
      // A token serves once: the one Start gives replaces it, and without
      // one (the user did not let the desktop remember) none is kept.
      const char* token = nullptr;
      // "&s" borrows the text from results, so token is valid only as long as results is.
      if (g_variant_lookup(results, "restore_token", "&s", &token)) {
        tokens_.Save(token);
      } else {
        tokens_.Forget();
      }
      // Set before open_remote, whose callback hands these streams to the reader.
      streams_ = portal_streams_of(results);
      if (streams_.empty()) {
        chain_.Fail("the screen cast shares no monitor");
        return false;
      }
      open_remote();
    }
    return true;
  }

  // The PipeWire remote that carries the streams, handed over as a
  // descriptor.
  void open_remote() {
    cancellable_.reset(g_cancellable_new());
    ask_portal_descriptor(chain_.bus(), kScreenCast, "OpenPipeWireRemote", session_,
                          cancellable_.get(), "the desktop portal handed over no PipeWire remote",
                          [this](int fd, const std::string& why_not) {
                            // A negative descriptor means the request failed, and cursor_ stays
                            // null, so Position keeps returning nothing.
                            if (fd < 0) {
                              tell(why_not);
                              return;
                            }
                            std::string why_cursor_not;
                            cursor_ = OpenPipeWireCursor(fd, streams_, why_cursor_not);
                            if (cursor_ == nullptr) tell(why_cursor_not);
                          });
  }

  // Once, on standard error: the window keeps showing "?".
  void tell(const std::string& why_not) {
    if (told_) return;
    told_ = true;
    std::fprintf(stderr, "%s: the pointer's place cannot be read from the screen cast: %s\n",
                 program_name(), why_not.c_str());
  }

  RestoreTokenStore tokens_;
  PortalChain chain_;
  // Empty until CreateSession's results fill it; both later steps and open_remote need it.
  std::string session_;
  std::vector<PortalStream> streams_;
  CancellablePtr cancellable_;
  // Null until the descriptor has come and the reader could be opened.
  std::unique_ptr<PipeWireCursor> cursor_;
  bool told_ = false;
};

}  // namespace

std::unique_ptr<ScreenCastCursor> OpenScreenCastCursor() {
  return std::make_unique<PortalScreenCast>();
}

}  // namespace gtk_backend
