// The stop key taken from the whole X desktop: a passive grab of Escape on
// the root window, once for each combination of the lock modifiers, so that
// Caps, Num or Scroll Lock being on lets no press through to other programs,
// and once for every other set of modifiers that no other client holds, so
// that Shift+Esc or Ctrl+Esc stops too. A set that another client holds (a
// window manager's Alt+Esc) is named for the caption and tried again when
// the key is taken again. Taken for the session's playbacks, the key is
// marked by a selection that this program owns while it holds it, so that
// another playing program that finds Esc taken knows that its Esc stops it
// too.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "platform/gtk/session/linux_session.hpp"

namespace gtk_backend {
namespace {

constexpr const char* kSessionStopKey = "_CLICKLOOM_SESSION_STOP_KEY";
constexpr unsigned int kAllModifiers = 0xFF;  // Shift, Lock, Control, Mod1 to Mod5

X11StopKey& stop_key() { return session().x11_stop_key; }

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
Window x_root() { return DefaultRootWindow(x_display()); }

// The modifier bits of the keys whose keysym `matches` accepts.
template <typename Matches>
unsigned int modifiers_of_keys(Display* display, Matches matches) {
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode key = map->modifiermap[modifier * map->max_keypermod + k];
      if (key != 0 && matches(XkbKeycodeToKeysym(display, key, 0, 0))) mask |= 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

// The modifier bit that a lock key sets: Num Lock and Scroll Lock sit on
// whichever of Mod1 to Mod5 the keyboard map gives them, if any.
unsigned int modifier_of(Display* display, KeySym lock) {
  return modifiers_of_keys(display, [lock](KeySym keysym) { return keysym == lock; });
}

unsigned int lock_modifiers(Display* display) {
  return LockMask | modifier_of(display, XK_Num_Lock) | modifier_of(display, XK_Scroll_Lock);
}

// No modifier, and every combination of the lock modifiers.
std::vector<unsigned int> lock_combinations(Display* display) {
  const unsigned int locks = lock_modifiers(display);
  std::vector<unsigned int> combinations;
  for (unsigned int mask = 0; mask <= kAllModifiers; ++mask) {
    if ((mask & ~locks) == 0) combinations.push_back(mask);
  }
  return combinations;
}

// Mod1 to Mod5 by the keys on them, as keyboards label them.
std::string modifier_name(Display* display, unsigned int bit) {
  if (bit == ShiftMask) return "Shift";
  if (bit == ControlMask) return "Ctrl";
  const struct {
    KeySym left, right;
    const char* name;
  } names[] = {{XK_Alt_L, XK_Alt_R, "Alt"},
               {XK_Super_L, XK_Super_R, "Super"},
               {XK_Meta_L, XK_Meta_R, "Meta"},
               {XK_Hyper_L, XK_Hyper_R, "Hyper"},
               {XK_ISO_Level3_Shift, XK_Mode_switch, "AltGr"}};
  for (const auto& each : names) {
    const auto on_key = [&each](KeySym keysym) {
      return keysym == each.left || keysym == each.right;
    };
    if (modifiers_of_keys(display, on_key) & bit) return each.name;
  }
  return "Mod" + std::to_string(std::countr_zero(bit) - 2);
}

// The sets of modifiers (the locks left out) in `masks`, as "Ctrl+Alt+Esc",
// fewest keys first.
std::vector<std::string> names_of(Display* display, const std::vector<unsigned int>& masks) {
  const unsigned int locks = lock_modifiers(display);
  std::vector<unsigned int> sets;
  for (unsigned int mask : masks) {
    if (std::find(sets.begin(), sets.end(), mask & ~locks) == sets.end()) {
      sets.push_back(mask & ~locks);
    }
  }
  std::sort(sets.begin(), sets.end(), [](unsigned int a, unsigned int b) {
    return std::popcount(a) != std::popcount(b) ? std::popcount(a) < std::popcount(b) : a < b;
  });
  std::vector<std::string> names;
  for (unsigned int set : sets) {
    std::string name;
    for (unsigned int bit = 1; bit <= kAllModifiers; bit <<= 1) {
      if (set & bit) name += modifier_name(display, bit) + "+";
    }
    names.push_back(name + "Esc");
  }
  return names;
}

// The serial numbers of the requests that the server refused, while grab()
// waits for its answers.
std::vector<unsigned long>* refused_requests = nullptr;

int note_refusal(Display*, XErrorEvent* error) {
  refused_requests->push_back(error->serial);
  return 0;
}

// Grabs the key with each of `masks`, and returns those that the server
// refused (another client holds them). The grabs are sent at once and their
// answers waited for once, each error told from the others by its request.
std::vector<unsigned int> grab(Display* display, unsigned int key,
                               const std::vector<unsigned int>& masks) {
  XSync(display, False);  // what was asked before keeps the toolkit's handling
  std::vector<unsigned long> refused;
  refused_requests = &refused;
  const XErrorHandler toolkit_handler = XSetErrorHandler(note_refusal);
  std::vector<unsigned long> requests;
  for (unsigned int mask : masks) {
    requests.push_back(NextRequest(display));
    XGrabKey(display, static_cast<int>(key), mask, x_root(), False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  XSetErrorHandler(toolkit_handler);
  refused_requests = nullptr;
  std::vector<unsigned int> refused_masks;
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (std::find(refused.begin(), refused.end(), requests[i]) != refused.end()) {
      refused_masks.push_back(masks[i]);
    }
  }
  return refused_masks;
}

// The owner of the session's mark: a window of this program that nobody
// sees, made when the key is first marked.
Window mark_owner(Display* display) {
  X11StopKey& key = stop_key();
  if (key.mark_owner == None) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    key.mark_owner = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0,
                                   InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  }
  return key.mark_owner;
}

// Another client may have destroyed the window: its errors are passed over.
void mark_for_session(Display* display, bool marked) {
  GdkDisplay* gdk_display = gdk_display_get_default();
  const Atom mark = XInternAtom(display, kSessionStopKey, False);
  gdk_x11_display_error_trap_push(gdk_display);
  if (marked) {
    XSetSelectionOwner(display, mark, mark_owner(display), CurrentTime);
  } else if (XGetSelectionOwner(display, mark) == mark_owner(display)) {
    XSetSelectionOwner(display, mark, None, CurrentTime);
  }
  XFlush(display);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

bool marked_for_session(Display* display) {
  return XGetSelectionOwner(display, XInternAtom(display, kSessionStopKey, False)) != None;
}

// Presses and releases of the grabbed key come to the root window; they go
// to no widget.
GdkFilterReturn on_root_event(GdkXEvent* native, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(native);
  const bool key_event = event->type == KeyPress || event->type == KeyRelease;
  if (!key_event || event->xkey.keycode != stop_key().key) return GDK_FILTER_CONTINUE;
  if (event->type == KeyPress && stop_key().on_press) {
    const std::function<void()> on_press = stop_key().on_press;  // it may give the key back
    on_press();
  }
  return GDK_FILTER_REMOVE;
}

// Every grab of the key that this client holds, whatever its modifiers.
void ungrab(Display* display, X11StopKey& key) {
  XUngrabKey(display, key.key, AnyModifier, x_root());
  key.refused.clear();
  XFlush(display);
}

}  // namespace

desktop::StopKeyTaken take_x11_stop_key(std::function<void()> on_press,
                                        desktop::StopKeyFor for_whom) {
  Display* display = x_display();
  X11StopKey& key = stop_key();
  if (!key.on_press) {
    key.key = XKeysymToKeycode(display, XK_Escape);
    if (key.key == 0) return {};
    const std::vector<unsigned int> locks = lock_combinations(display);
    if (!grab(display, key.key, locks).empty()) {
      ungrab(display, key);
      desktop::StopKeyTaken result;
      result.held_for_session = marked_for_session(display);
      return result;
    }
    for (unsigned int mask = 1; mask <= kAllModifiers; ++mask) {
      if (std::find(locks.begin(), locks.end(), mask) == locks.end()) key.refused.push_back(mask);
    }
    gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, nullptr);
  }
  if (!key.refused.empty()) key.refused = grab(display, key.key, key.refused);
  key.on_press = std::move(on_press);
  mark_for_session(display, for_whom == desktop::StopKeyFor::TheSession);
  desktop::StopKeyTaken result;
  result.taken = true;
  result.held_elsewhere = names_of(display, key.refused);
  return result;
}

void give_back_x11_stop_key() {
  X11StopKey& key = stop_key();
  if (!key.on_press) return;
  key.on_press = nullptr;
  gdk_window_remove_filter(gdk_get_default_root_window(), on_root_event, nullptr);
  ungrab(x_display(), key);
  mark_for_session(x_display(), false);
}

}  // namespace gtk_backend
