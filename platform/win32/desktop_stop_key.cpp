// The stop key taken from the whole desktop as a hot key (one for each set of
// Shift, Ctrl, Alt and the Windows key that no other program holds, the
// others named for the caption and tried again when it is taken again), or,
// where another program holds Esc itself, through a low-level keyboard hook,
// which sees every key, modifiers or not, before the hot keys do. Either way the press arrives as
// WM_HOTKEY at a message-only window of the program, so that every message
// loop dispatches it, a modal dialog's own included.
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/win32/win32_message_window.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_host.hpp"

namespace desktop {
namespace {

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

constexpr int kStopKeyId = 1;  // every hot key of the stop key posts this id
// The hot keys' own ids: one per set of modifiers, Esc alone first.
constexpr int kModifierSets = 16;
constexpr UINT kModifierBits[] = {MOD_SHIFT, MOD_CONTROL, MOD_ALT, MOD_WIN};
constexpr const char* kModifierNames[] = {"Shift", "Ctrl", "Alt", "Win"};

UINT modifiers_of(int set) {
  UINT modifiers = 0;
  for (int bit = 0; bit < 4; ++bit) {
    if (set & (1 << bit)) modifiers |= kModifierBits[bit];
  }
  return modifiers;
}

// "Ctrl+Alt+Esc"
std::string name_of(int set) {
  std::string name;
  for (int bit = 0; bit < 4; ++bit) {
    if (set & (1 << bit)) name += std::string(kModifierNames[bit]) + "+";
  }
  return name + "Esc";
}

struct StopKey {
  std::function<void()> on_press;  // set while the key is taken
  HHOOK hook = nullptr;            // set while it is taken through the hook
  bool hook_saw_press = false;     // Esc is down: its repeats are no new press
  std::vector<int> refused;        // the sets of modifiers that other programs hold
};

StopKey& stop_key() {
  static StopKey key;
  return key;
}

LRESULT CALLBACK stop_key_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto id = static_cast<int>(wparam);
  const bool stop_key_id = id >= kStopKeyId && id < kStopKeyId + kModifierSets;
  if (message == WM_HOTKEY && stop_key_id && stop_key().on_press) {
    const std::function<void()> on_press = stop_key().on_press;  // it may give the key back
    on_press();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND stop_key_window() {
  static const HWND window =
      win32_backend::create_message_window(L"ClickloomStopKey", stop_key_procedure);
  return window;
}

// Esc goes to no window while the hook is in; its press is posted, as the
// hot key's would be, and handled in the event pump.
LRESULT CALLBACK keyboard_hook(int code, WPARAM wparam, LPARAM lparam) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
  if (code != HC_ACTION || key->vkCode != VK_ESCAPE) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  const bool press = wparam == WM_KEYDOWN || wparam == WM_SYSKEYDOWN;
  if (press && !stop_key().hook_saw_press) {
    PostMessageW(stop_key_window(), WM_HOTKEY, kStopKeyId, 0);
  }
  stop_key().hook_saw_press = press;
  return 1;
}

// Registers Esc with each of `sets`; returns those that another program holds.
std::vector<int> register_hot_keys(const std::vector<int>& sets) {
  std::vector<int> refused;
  for (int set : sets) {
    if (!RegisterHotKey(stop_key_window(), kStopKeyId + set, modifiers_of(set) | MOD_NOREPEAT,
                        VK_ESCAPE)) {
      refused.push_back(set);
    }
  }
  return refused;
}

}  // namespace

StopKeyTaken TakeStopKey(std::function<void()> on_press, StopKeyFor) {
  StopKey& key = stop_key();
  if (!key.on_press) {
    if (register_hot_keys({0}).empty()) {
      for (int set = 1; set < kModifierSets; ++set) key.refused.push_back(set);
    } else {
      key.hook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook, GetModuleHandleW(nullptr), 0);
      if (!key.hook) return {};
      key.hook_saw_press = false;
    }
  }
  if (!key.hook) key.refused = register_hot_keys(key.refused);
  key.on_press = std::move(on_press);
  StopKeyTaken taken;
  taken.taken = true;
  std::vector<int> fewest_keys_first = key.refused;
  std::stable_sort(fewest_keys_first.begin(), fewest_keys_first.end(), [](int a, int b) {
    return std::popcount(static_cast<unsigned>(a)) < std::popcount(static_cast<unsigned>(b));
  });
  for (int set : fewest_keys_first) taken.held_elsewhere.push_back(name_of(set));
  return taken;
}

void GiveBackStopKey() {
  StopKey& key = stop_key();
  if (!key.on_press) return;
  key.on_press = nullptr;
  if (key.hook) {
    UnhookWindowsHookEx(key.hook);
    key.hook = nullptr;
  } else {
    for (int set = 0; set < kModifierSets; ++set)
      UnregisterHotKey(stop_key_window(), kStopKeyId + set);
  }
  key.refused.clear();
}

// Wine's hot keys and hooks see the keys of its own windows alone.
StopKeyReach TakenStopKeyReach() {
  return win32_backend::under_wine() ? StopKeyReach::WindowsProgramsOnly : StopKeyReach::Everywhere;
}

}  // namespace desktop
