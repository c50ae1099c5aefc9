// Where controls go and how they look: twips to pixels at the form's DPI,
// the child windows of a form, fonts.
#include <cmath>

#include "platform/common/form_rules.hpp"
#include "platform/win32/win32_dpi.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_platform.hpp"
#include "platform/win32/win32_text.hpp"

namespace win32_backend {
namespace {
// Control ids start above the dialog ids (IDOK, IDCANCEL, ...) that the
// dialog keys send, so that Enter never passes for a click of a control.
constexpr int kFirstControlId = 1000;
}  // namespace

// A twip is 1/1440 inch, so 1500 twips are 100 pixels at 96 DPI and 150 at 144; MulDiv rounds to
// the nearest pixel.
int to_pixels(const forms::Form& form, int twips) { return MulDiv(twips, form.impl().dpi, 1440); }

namespace {

// The design's place is relative to its container, so the container's origin is added while still
// in twips. The extra height is already in pixels and does not grow with the DPI.
void place(const forms::Control& control, const ControlWindow& entry) {
  const forms::Form& form = control.container().form();
  const forms::rules::Origin origin = forms::rules::children_origin(control.container());
  const forms::Design& design = control.design();
  SetWindowPos(entry.window, nullptr, to_pixels(form, origin.left + design.left),
               to_pixels(form, origin.top + design.top), to_pixels(form, design.width),
               to_pixels(form, design.height) + entry.extra_height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_font(const forms::Form& form, ControlWindow& entry) {
  if (entry.font) entry.own_font = create_font(form, *entry.font);
  HFONT font = entry.font ? entry.own_font.get() : form.impl().font.get();
  SendMessageW(entry.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

// The window starts with no size: its entry must be in the form's map, with extra height and font
// filled in, before place and set_font can finish it.
HWND create_control(forms::Control& control, const wchar_t* window_class, DWORD style,
                    DWORD ex_style, int extra_height, const forms::Font* font) {
  forms::Form& form = control.container().form();
  ControlWindow& entry = form.impl().controls[&control];
  entry.window = CreateWindowExW(
      ex_style, window_class, widen(control.design().text).c_str(), WS_CHILD | WS_VISIBLE | style,
      0, 0, 0, 0, form.impl().window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + control.TabIndex())),
      GetModuleHandleW(nullptr), nullptr);
  entry.extra_height = extra_height;
  // Only the pointer is kept, and rescale_controls reads through it again, so a named font must
  // outlive the entry. Null means the form's font.
  entry.font = font && !font->name.empty() ? font : nullptr;
  place(control, entry);
  set_font(form, entry);
  return entry.window;
}

// The new DPI is stored first because place and create_font both read it from the form.
void rescale_controls(forms::Form& form, int dpi) {
  form.impl().dpi = dpi;
  FontHandle previous = std::move(form.impl().font);  // in use until replaced
  form.impl().font = create_font(form, {});
  for (auto& [control, entry] : form.impl().controls) {
    place(*control, entry);
    set_font(form, entry);
  }
}

// The buffer has one unit more for the terminating null; the second resize cuts the text to the
// units really copied.
std::wstring wide_window_text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string window_text(HWND window) { return narrow(wide_window_text(window)); }

FontHandle create_font(const forms::Form& form, const forms::Font& font) {
  LOGFONTW logical = message_font(form.impl().dpi);
  if (!font.name.empty()) {
    logical = LOGFONTW{};
    // A negative height asks for the character height without internal leading: 8 points at 96 DPI
    // give 10.67, so -11.
    logical.lfHeight = -static_cast<LONG>(std::lround(font.points * form.impl().dpi / 72));
    logical.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logical.lfItalic = font.italic;
    logical.lfUnderline = font.underline;
    logical.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = widen(font.name);
    // At most 31 units are copied, and the zeroed structure supplies the terminator.
    name.copy(logical.lfFaceName, LF_FACESIZE - 1);
  }
  return FontHandle(CreateFontIndirectW(&logical));
}

}  // namespace win32_backend

int win32_platform::dpi_of(const forms::Form& form) { return form.impl().dpi; }

// Null once the form's window is destroyed, as destroy_window empties the map.
forms::NativeHandle win32_platform::control_window(const forms::Control& control) {
  const auto& controls = control.container().form().impl().controls;
  const auto found = controls.find(&control);
  return found == controls.end() ? nullptr : found->second.window;
}
