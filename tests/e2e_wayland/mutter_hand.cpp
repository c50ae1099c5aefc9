// The fixture's own hand on a headless desktop: it answers the portal's
// consent dialog as a person using a screen reader would, by the controls'
// own accessible actions (a button's press, a switch's toggle), found by
// their roles and names on the accessibility bus (and a list's item that
// offers no action selected in its list): wherever the dialog opens, on
// whichever output the pointer is, whatever the font. Commands from
// standard input, one a line, each
// answered with "ok" or "failed" (after a failure, the windows and
// controls it saw on standard error):
//   wait-window <seconds> <title>   waits until a window of that title shows
//   wait-gone <seconds>             waits until that window is gone
//   click <role>|<name>             activates that control of it
//   check <role>|<name>             activates each control of that role and
//                                   name until it shows as checked, pressed
//                                   or selected
//   check-first <role>|<name>       the same for the first of them alone
//   place <role>|<name>             prints "place X Y W H": the control's
//                                   middle in its window, and the window's
//                                   size (for a pointer's click where a
//                                   control has no action of its own)
//   wiggle <seconds>                moves mutter's pointer to and fro, a
//                                   pixel each 10 ms, for that long (a hand
//                                   on the mouse, for the benchmarks)
// A name "#N" stands for the Nth control of that role, in the tree's order,
// for controls that a screen reader names by nothing but their place (KDE's
// list of screens, whose virtual outputs have no name).
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kMutter = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

struct Node {
  std::string owner;
  std::string path;
};

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

GVariant* call(GDBusConnection* bus, const Node& node, const char* interface, const char* method,
               GVariant* parameters) {
  return g_dbus_connection_call_sync(bus, node.owner.c_str(), node.path.c_str(), interface, method,
                                     parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                     nullptr);
}

class Hand {
 public:
  bool open(std::string& why_not) {
    GError* error = nullptr;
    session_bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (session_bus_ == nullptr) return fail(why_not, "no session bus", error);
    move_mutter_pointer();

    GVariant* address = call(session_bus_, {"org.a11y.Bus", "/org/a11y/bus"}, "org.a11y.Bus",
                             "GetAddress", nullptr);
    if (address == nullptr) return fail(why_not, "no accessibility bus");
    const char* text = nullptr;
    g_variant_get(address, "(&s)", &text);
    a11y_bus_ = g_dbus_connection_new_for_address_sync(
        text,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_variant_unref(address);
    if (a11y_bus_ == nullptr) return fail(why_not, "the accessibility bus does not answer", error);
    return true;
  }

  bool wait_window(double seconds, const std::string& title) {
    return wait(seconds, [&] {
      window_ = window_named(title);
      return window_.has_value();
    });
  }

  bool wait_gone(double seconds) {
    if (!window_) return false;
    const std::string title = name(*window_);
    return wait(seconds, [&] { return title.empty() || !window_named(title); });
  }

  bool click(const std::string& role, const std::string& control_name) {
    if (!window_) return false;
    std::vector<Node> controls;
    find(*window_, role, control_name, controls);
    return !controls.empty() && activate(controls.front());
  }

  bool check(const std::string& role, const std::string& control_name, bool first_only) {
    if (!window_) return false;
    std::vector<Node> controls;
    find(*window_, role, control_name, controls);
    if (first_only && controls.size() > 1) controls.resize(1);
    // The innermost first: a row that shows the state of a switch inside it
    // is checked once the switch is.
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
      // A busy desktop tells the new state late: each activation is given
      // time to show before the next, which would take it back.
      int attempts = 5;
      while (!checked(*control)) {
        if (--attempts == 0 || !activate(*control)) return false;
        wait(2.0, [&] { return checked(*control); });
      }
    }
    return !controls.empty();
  }

  bool place(const std::string& role, const std::string& control_name) {
    if (!window_) return false;
    std::vector<Node> controls;
    find(*window_, role, control_name, controls);
    if (controls.empty()) return false;
    const Area control = area(controls.front());
    const Area window = area(*window_);
    std::printf("place %d %d %d %d\n", control.x + control.width / 2,
                control.y + control.height / 2, window.width, window.height);
    return true;
  }

  bool wiggle(double seconds) {
    if (mutter_session_.path.empty()) return false;
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
    for (int step = 0; g_get_monotonic_time() < end; ++step) {
      move_by(step % 200 < 100 ? 1 : -1, 0);
      g_usleep(10000);
    }
    return true;
  }

  // What the hand sees, for the story's log: every window's title, and the
  // controls of the one it waits on, as "role|name", one a line.
  void describe() {
    for (const Node& application : children({"org.a11y.atspi.Registry", kRootPath}))
      for (const Node& window : children(application))
        std::fprintf(stderr, "window: %s\n", name(window).c_str());
    if (window_) describe(*window_, 1);
  }

 private:
  static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
  // ATSPI_STATE_CHECKED, _PRESSED, _SELECTED
  static constexpr guint32 kCheckedStates = 1u << 4 | 1u << 20 | 1u << 23;

  // Where mutter runs, its pointer moved once, by mutter's own
  // remote-desktop API, as a person's has moved before any program runs: on
  // a headless mutter 48 whose pointer never moved, the first motion a
  // remote-desktop session sends reaches no window.
  void move_mutter_pointer() {
    GVariant* created = call(session_bus_, {kMutter, "/org/gnome/Mutter/RemoteDesktop"}, kMutter,
                             "CreateSession", nullptr);
    if (created == nullptr) return;
    const char* path = nullptr;
    g_variant_get(created, "(&o)", &path);
    mutter_session_ = {kMutter, path};
    g_variant_unref(created);
    GVariant* started = call(session_bus_, mutter_session_, kMutterSession, "Start", nullptr);
    if (started != nullptr) g_variant_unref(started);
    move_by(-1e5, -1e5);
  }

  static constexpr const char* kMutterSession = "org.gnome.Mutter.RemoteDesktop.Session";

  void move_by(double dx, double dy) {
    GVariant* reply = call(session_bus_, mutter_session_, kMutterSession,
                           "NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
    if (reply != nullptr) g_variant_unref(reply);
  }

  // By the control's own action; an item that has none is selected in its
  // list, as a click selects it.
  bool activate(const Node& control) {
    return succeeded(call(a11y_bus_, control, "org.a11y.atspi.Action", "DoAction",
                          g_variant_new("(i)", 0))) ||
           select_in_parent(control);
  }

  bool select_in_parent(const Node& control) {
    GVariant* parent_reply = call(a11y_bus_, control, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", kAccessible, "Parent"));
    GVariant* index_reply = call(a11y_bus_, control, kAccessible, "GetIndexInParent", nullptr);
    bool selected = false;
    if (parent_reply != nullptr && index_reply != nullptr) {
      GVariant* parent = nullptr;
      g_variant_get(parent_reply, "(v)", &parent);
      const char* owner = nullptr;
      const char* path = nullptr;
      g_variant_get(parent, "(&s&o)", &owner, &path);
      gint32 index = -1;
      g_variant_get(index_reply, "(i)", &index);
      selected = succeeded(call(a11y_bus_, {owner, path}, "org.a11y.atspi.Selection", "SelectChild",
                                g_variant_new("(i)", index)));
      g_variant_unref(parent);
    }
    if (parent_reply != nullptr) g_variant_unref(parent_reply);
    if (index_reply != nullptr) g_variant_unref(index_reply);
    return selected;
  }

  // A reply of (b), true; taken.
  static bool succeeded(GVariant* reply) {
    if (reply == nullptr) return false;
    gboolean done = FALSE;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) g_variant_get(reply, "(b)", &done);
    g_variant_unref(reply);
    return done;
  }

  bool checked(const Node& node) {
    GVariant* reply = call(a11y_bus_, node, kAccessible, "GetState", nullptr);
    if (reply == nullptr) return false;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(au)", &iter);
    guint32 low_bits = 0;
    g_variant_iter_next(iter, "u", &low_bits);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return (low_bits & kCheckedStates) != 0;
  }

  static bool fail(std::string& why_not, const char* what, GError* error = nullptr) {
    why_not = what;
    if (error != nullptr) {
      why_not += std::string(": ") + error->message;
      g_error_free(error);
    }
    return false;
  }

  template <typename Condition>
  static bool wait(double seconds, Condition condition) {
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
    while (!condition()) {
      if (g_get_monotonic_time() >= end) return false;
      g_usleep(100000);
    }
    return true;
  }

  std::optional<Node> window_named(const std::string& title) {
    for (const Node& application : children({"org.a11y.atspi.Registry", kRootPath}))
      for (const Node& window : children(application))
        if (name(window) == title && area(window).width > 0) return window;
    return std::nullopt;
  }

  std::vector<Node> children(const Node& node) {
    std::vector<Node> found;
    GVariant* reply = call(a11y_bus_, node, kAccessible, "GetChildren", nullptr);
    if (reply == nullptr) return found;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(so))", &iter);
    const char* owner = nullptr;
    const char* path = nullptr;
    while (g_variant_iter_next(iter, "(&s&o)", &owner, &path)) found.push_back({owner, path});
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return found;
  }

  std::string text_of(GVariant* reply, const char* format) {
    if (reply == nullptr) return {};
    GVariant* inner = nullptr;
    const char* text = nullptr;
    if (std::strcmp(format, "(v)") == 0) {
      g_variant_get(reply, "(v)", &inner);
      text = g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING)
                 ? g_variant_get_string(inner, nullptr)
                 : "";
    } else {
      g_variant_get(reply, "(&s)", &text);
    }
    std::string result = text;
    if (inner != nullptr) g_variant_unref(inner);
    g_variant_unref(reply);
    return result;
  }

  std::string name(const Node& node) {
    return text_of(call(a11y_bus_, node, "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", kAccessible, "Name")),
                   "(v)");
  }

  std::string role(const Node& node) {
    return text_of(call(a11y_bus_, node, kAccessible, "GetRoleName", nullptr), "(s)");
  }

  // The node's area in its window's coordinates.
  Area area(const Node& node) {
    Area result;
    GVariant* reply =
        call(a11y_bus_, node, "org.a11y.atspi.Component", "GetExtents", g_variant_new("(u)", 1u));
    if (reply == nullptr) return result;
    g_variant_get(reply, "((iiii))", &result.x, &result.y, &result.width, &result.height);
    g_variant_unref(reply);
    return result;
  }

  void describe(const Node& node, int depth) {
    for (const Node& child : children(node)) {
      std::fprintf(stderr, "%*s%s|%s\n", 2 * depth, "", role(child).c_str(), name(child).c_str());
      describe(child, depth + 1);
    }
  }

  // Every control of that role and name under the node, in the tree's
  // order; for a name "#N", the Nth of that role alone.
  void find(const Node& node, const std::string& wanted_role, const std::string& wanted_name,
            std::vector<Node>& found) {
    if (wanted_name.size() > 1 && wanted_name[0] == '#') {
      std::vector<Node> of_role;
      find_all(node, wanted_role, nullptr, of_role);
      const std::size_t place = std::strtoul(wanted_name.c_str() + 1, nullptr, 10);
      if (place >= 1 && place <= of_role.size()) found.push_back(of_role[place - 1]);
      return;
    }
    find_all(node, wanted_role, &wanted_name, found);
  }

  // With no name wanted, every control of the role.
  void find_all(const Node& node, const std::string& wanted_role, const std::string* wanted_name,
                std::vector<Node>& found) {
    for (const Node& child : children(node)) {
      if (role(child) == wanted_role && (wanted_name == nullptr || name(child) == *wanted_name))
        found.push_back(child);
      find_all(child, wanted_role, wanted_name, found);
    }
  }

  GDBusConnection* session_bus_ = nullptr;
  Node mutter_session_;
  GDBusConnection* a11y_bus_ = nullptr;
  std::optional<Node> window_;
};

}  // namespace

int main() {
  Hand hand;
  std::string why_not;
  if (!hand.open(why_not)) {
    std::fprintf(stderr, "mutter_hand: %s\n", why_not.c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  char line[512];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    line[std::strcspn(line, "\n")] = '\0';
    double seconds = 0;
    int title_at = 0;
    bool done = false;
    if (std::sscanf(line, "wait-window %lf %n", &seconds, &title_at) == 1 && title_at > 0) {
      done = hand.wait_window(seconds, line + title_at);
    } else if (std::sscanf(line, "wiggle %lf", &seconds) == 1) {
      done = hand.wiggle(seconds);
    } else if (std::sscanf(line, "wait-gone %lf", &seconds) == 1) {
      done = hand.wait_gone(seconds);
    } else if (const char* bar = std::strchr(line, '|'); bar != nullptr) {
      const std::string command(line, std::strcspn(line, " "));
      const std::string role(static_cast<const char*>(line) + command.size() + 1, bar);
      if (command == "click") done = hand.click(role, bar + 1);
      if (command == "place") done = hand.place(role, bar + 1);
      if (command == "check" || command == "check-first")
        done = hand.check(role, bar + 1, command == "check-first");
    }
    if (!done) hand.describe();
    std::printf("%s\n", done ? "ok" : "failed");
    std::fflush(stdout);
  }
  return 0;
}
