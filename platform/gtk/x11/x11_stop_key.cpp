// The stop key taken from the whole X desktop: a passive grab of Escape on
// the root window, once for each combination of the lock modifiers, so that
// Caps, Num or Scroll Lock being on lets no press through to other programs,
// and once for every other set of modifiers that no other client holds, so
// that Shift+Esc or Ctrl+Esc stops too.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include "platform/gtk/session/linux_session.hpp"

namespace gtk_backend {
namespace {

X11StopKey& stop_key() { return session().x11_stop_key; }

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
Window x_root() { return DefaultRootWindow(x_display()); }

// The modifier bit that a lock key sets: Num Lock and Scroll Lock sit on
// whichever of Mod1 to Mod5 the keyboard map gives them, if any.
unsigned int modifier_of(Display* display, KeySym lock) {
  const KeyCode lock_key = XKeysymToKeycode(display, lock);
  if (lock_key == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[modifier * map->max_keypermod + k] == lock_key) mask |= 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

// No modifier, and every combination of the lock modifiers.
std::vector<unsigned int> lock_combinations(Display* display) {
  std::vector<unsigned int> combinations{0};
  for (unsigned int lock : {static_cast<unsigned int>(LockMask), modifier_of(display, XK_Num_Lock),
                            modifier_of(display, XK_Scroll_Lock)}) {
    const std::size_t before = combinations.size();
    for (std::size_t i = 0; i < before; ++i) {
      const unsigned int with_lock = combinations[i] | lock;
      if (std::find(combinations.begin(), combinations.end(), with_lock) == combinations.end()) {
        combinations.push_back(with_lock);
      }
    }
  }
  return combinations;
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
  key.grabbed_modifiers.clear();
  XFlush(display);
}

// Esc with Shift, Control or Mod1 to Mod5 held, in every combination beside
// the locks: a set that another client (a window manager's Alt+Esc) holds
// stays with it, so the errors of these grabs are waited for once and
// passed over.
void grab_with_other_modifiers(Display* display, X11StopKey& key) {
  constexpr unsigned int kAllModifiers = 0xFF;  // Shift, Lock, Control, Mod1 to Mod5
  GdkDisplay* gdk_display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(gdk_display);
  for (unsigned int modifiers = 1; modifiers <= kAllModifiers; ++modifiers) {
    const auto& taken = key.grabbed_modifiers;
    if (std::find(taken.begin(), taken.end(), modifiers) != taken.end()) continue;
    XGrabKey(display, key.key, modifiers, x_root(), False, GrabModeAsync, GrabModeAsync);
  }
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  XSync(display, False);
}

}  // namespace

bool take_x11_stop_key(std::function<void()> on_press) {
  Display* display = x_display();
  GdkDisplay* gdk_display = gdk_display_get_default();
  X11StopKey& key = stop_key();
  key.key = XKeysymToKeycode(display, XK_Escape);
  if (key.key == 0) return false;
  // A grab that another client holds fails with BadAccess, reported later:
  // the trap waits for the server's answer.
  for (unsigned int modifiers : lock_combinations(display)) {
    gdk_x11_display_error_trap_push(gdk_display);
    XGrabKey(display, key.key, modifiers, x_root(), False, GrabModeAsync, GrabModeAsync);
    if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
      ungrab(display, key);
      return false;
    }
    key.grabbed_modifiers.push_back(modifiers);
  }
  grab_with_other_modifiers(display, key);
  key.on_press = std::move(on_press);
  gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, nullptr);
  return true;
}

void give_back_x11_stop_key() {
  X11StopKey& key = stop_key();
  if (!key.on_press) return;
  key.on_press = nullptr;
  gdk_window_remove_filter(gdk_get_default_root_window(), on_root_event, nullptr);
  ungrab(x_display(), key);
}

}  // namespace gtk_backend
