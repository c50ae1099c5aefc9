// The keyboard map that the compositor sends with the keyboard: a key's
// meaning comes from it, not from its code, so Esc is known wherever the
// user's layout (or a virtual keyboard's own map) puts it.
#pragma once

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace gtk_backend {

class WaylandKeymap {
 public:
  WaylandKeymap();
  ~WaylandKeymap();
  WaylandKeymap(const WaylandKeymap&) = delete;
  WaylandKeymap& operator=(const WaylandKeymap&) = delete;

  // wl_keyboard.keymap: the map in xkb's text form, `size` bytes behind `fd`
  // (closed here). A map that cannot be read leaves the previous one.
  void Load(std::int32_t fd, std::uint32_t size);
  // wl_keyboard.modifiers: the layout in use may change with them.
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The key (an evdev code, as wl_keyboard.key gives it) is Escape in the
  // layout in use, whatever modifiers are held. Before any map has come,
  // the evdev code of Esc.
  bool IsEscape(std::uint32_t key) const;

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace gtk_backend
