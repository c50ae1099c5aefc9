#include "platform/gtk/portal/portal_global_shortcuts.hpp"

#include <gio/gio.h>

#include <array>
#include <utility>

#include "platform/gtk/portal/portal_chain.hpp"
#include "platform/gtk/portal/portal_presence.hpp"

namespace gtk_backend {
namespace {

constexpr const char* kGlobalShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kShortcutId = "stop-playback";
// The same in every run: KDE names the shortcuts' group after it when the
// portal knows no application id for the program (as for one that is not
// sandboxed), and keeps that group's keys.
constexpr const char* kSessionToken = "clickloom_stop_key";

// A session, then the one shortcut bound in it; GNOME asks the user at
// BindShortcuts (unless the application's binding is remembered), KDE
// binds at once.
enum class Step { CreateSession, BindShortcuts };
constexpr std::array kSteps{
    // in the order of Step
    PortalStep{kGlobalShortcuts, "CreateSession", kSetupAnswerSeconds},
    PortalStep{kGlobalShortcuts, "BindShortcuts", kConsentAnswerSeconds},
};

class PortalShortcut final : public PortalStopKey {
 public:
  PortalShortcut()
      : chain_(kSteps, "global-shortcut",
               step_handlers(this, &PortalShortcut::add_options, &PortalShortcut::parameters,
                             &PortalShortcut::take_results)) {
    chain_.Run();
  }

  ~PortalShortcut() override {
    if (activated_ != 0) g_dbus_connection_signal_unsubscribe(chain_.bus(), activated_);
    chain_.CloseSession(session_);
  }
  PortalShortcut(const PortalShortcut&) = delete;
  PortalShortcut& operator=(const PortalShortcut&) = delete;

  State Bind(std::function<void()> on_press) override {
    on_press_ = std::move(on_press);
    switch (chain_.state()) {
      case PortalChain::State::Ready:
        return State::Bound;
      case PortalChain::State::Failed:
        return State::Failed;
      case PortalChain::State::Idle:
      case PortalChain::State::Asking:
        break;
    }
    return State::Binding;
  }

  const std::string& why_not() const override { return chain_.why_not(); }

 private:
  void add_options(Step step, GVariantBuilder& options) {
    if (step == Step::CreateSession) {
      g_variant_builder_add(&options, "{sv}", "session_handle_token",
                            g_variant_new_string(kSessionToken));
    }
  }

  GVariant* parameters(Step step, GVariant* options) const {
    if (step == Step::CreateSession) return g_variant_new("(@a{sv})", options);
    GVariantBuilder shortcut;
    g_variant_builder_init(&shortcut, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&shortcut, "{sv}", "description",
                          g_variant_new_string("Stop the playback"));
    g_variant_builder_add(&shortcut, "{sv}", "preferred_trigger", g_variant_new_string("Escape"));
    GVariantBuilder shortcuts;
    g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
    g_variant_builder_add(&shortcuts, "(s@a{sv})", kShortcutId, g_variant_builder_end(&shortcut));
    return g_variant_new("(o@a(sa{sv})s@a{sv})", session_.c_str(),
                         g_variant_builder_end(&shortcuts), "", options);
  }

  bool take_results(Step step, GVariant* results) {
    if (step == Step::CreateSession) {
      if (!chain_.TakeSession(results, "global-shortcuts", session_)) return false;
      // Before the binding: a press may come as soon as it is bound. The
      // session is told apart in the handler: a match on the first argument
      // takes strings alone, and the session is an object path.
      activated_ = g_dbus_connection_signal_subscribe(
          chain_.bus(), kPortalName, kGlobalShortcuts, "Activated", kPortalPath, nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, on_activated, this, nullptr);
      return true;
    }
    if (!binds_the_shortcut(results)) {
      chain_.Fail("the desktop bound no stop shortcut");
      return false;
    }
    return true;
  }

  // The answer lists the shortcuts the desktop bound; a desktop whose user
  // left it unbound lists none.
  static bool binds_the_shortcut(GVariant* results) {
    VariantPtr list(g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
    if (list == nullptr) return false;
    GVariantIter iter;
    g_variant_iter_init(&iter, list.get());
    const char* id = nullptr;
    GVariant* raw_properties = nullptr;
    bool bound = false;
    while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &raw_properties)) {
      VariantPtr properties(raw_properties);
      bound = bound || g_strcmp0(id, kShortcutId) == 0;
    }
    return bound;
  }

  // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
  static void on_activated(GDBusConnection*, const char*, const char*, const char*, const char*,
                           GVariant* parameters, gpointer data) {
    auto* shortcut = static_cast<PortalShortcut*>(data);
    const char* session = nullptr;
    const char* id = nullptr;
    g_variant_get_child(parameters, 0, "&o", &session);
    g_variant_get_child(parameters, 1, "&s", &id);
    if (shortcut->session_ != session || g_strcmp0(id, kShortcutId) != 0 || !shortcut->on_press_)
      return;
    // A copy: the press may take the key again, with a new handler.
    const std::function<void()> on_press = shortcut->on_press_;
    on_press();
  }

  PortalChain chain_;
  std::string session_;
  guint activated_ = 0;
  std::function<void()> on_press_;
};

}  // namespace

bool FindGlobalShortcutsPortal() {
  return FindPortalInterface(kGlobalShortcuts, "org.freedesktop.impl.portal.GlobalShortcuts",
                             "global-shortcuts")
      .offered;
}

std::unique_ptr<PortalStopKey> OpenPortalStopKey() { return std::make_unique<PortalShortcut>(); }

}  // namespace gtk_backend
