#include "platform/gtk/wayland/wayland_keymap.hpp"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

namespace gtk_backend {
namespace {

// xkb numbers keys as X does: the evdev code plus 8.
constexpr std::uint32_t kEvdevToXkb = 8;

}  // namespace

WaylandKeymap::WaylandKeymap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeymap::~WaylandKeymap() {
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

void WaylandKeymap::Load(std::int32_t fd, std::uint32_t size) {
  void* text = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (text == MAP_FAILED || context_ == nullptr) return;
  // The text ends with its NUL inside `size`.
  xkb_keymap* keymap =
      xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return;
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
}

void WaylandKeymap::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                 std::uint32_t locked, std::uint32_t group) {
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

// The key's first level in the layout in use: Shift+Esc or Ctrl+Esc is
// still Esc, as the X grab takes Esc with any modifiers.
bool WaylandKeymap::IsEscape(std::uint32_t key) const {
  if (state_ == nullptr) return key == KEY_ESC;
  const xkb_keycode_t code = key + kEvdevToXkb;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
  if (layout == XKB_LAYOUT_INVALID) return false;
  const xkb_keysym_t* symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &symbols);
  for (int i = 0; i < count; ++i) {
    if (symbols[i] == XKB_KEY_Escape) return true;
  }
  return false;
}

}  // namespace gtk_backend
