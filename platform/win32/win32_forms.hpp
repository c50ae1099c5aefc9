// The Win32 backend: forms.hpp and desktop.hpp on the wide (W) API of user32,
// comctl32 and comdlg32. This header holds what each form and control keeps,
// and the helpers its files share.
//
// Where it differs from gtk/ and null/: the cursor, button and Z order calls
// are the user32 calls they are named after; each form is laid out at its
// monitor's DPI and again when it moves to another; a list box holds no
// entries and draws only the rows in sight; a modal dialog disables the program's other
// windows; the stop key is a hot key, else a low-level keyboard hook; the
// console is the starter's, when it has one; End leaves the process at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/forms.hpp"
#include "platform/win32/windows_api.hpp"

namespace win32_backend {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// A GDI object (font, bitmap) of the program's own, deleted with its handle.
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using FontHandle = GdiObject<HFONT>;

struct ScreenDCReleaser {
  void operator()(HDC screen) const { ReleaseDC(nullptr, screen); }
};
// The screen's device context, GetDC(nullptr), released with its handle.
using ScreenDC = std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDCReleaser>;

struct WindowDeleter {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A control's window, with what it takes to lay it out again at a new DPI.
struct ControlWindow {
  HWND window = nullptr;
  int extra_height = 0;               // pixels beyond the design's height
  const forms::Font* font = nullptr;  // a label's own font; nullptr: the form's
  FontHandle own_font;
};

// Twips to pixels at the form's DPI (1440 twips to an inch).
int to_pixels(const forms::Form& form, int twips);

// Creates a control's window as a child of its form, at its design place
// (frames are drawn behind their children, which are the form's children
// too: a group box forwards no notifications).
HWND create_control(forms::Control& control, const wchar_t* window_class, DWORD style,
                    DWORD ex_style = 0, int extra_height = 0, const forms::Font* font = nullptr);

// Lays the form's controls out again, and sets their fonts, at a new DPI
// (the form moved to a monitor of another scale).
void rescale_controls(forms::Form& form, int dpi);

std::string window_text(HWND window);
std::wstring wide_window_text(HWND window);

// The font of a label that names one; the form's message font otherwise.
FontHandle create_font(const forms::Form& form, const forms::Font& font);

// A picture of the pixel art, with its transparent pixels masked out.
IconHandle create_icon(const char* const* xpm_rows);

// Whether a top-level window is one of the program's forms.
bool is_form_window(HWND window);

// Draws a row of one of the form's list boxes (which draw none themselves:
// they hold no text); false for any other control's drawing.
bool draw_list_row(const DRAWITEMSTRUCT& item);

// Hands a function key pressed in a form to the form's key-down handler
// before its control sees it; true when the handler took it.
bool preview_form_key(HWND form_window, const MSG& message);

// Hands one message to its window, with the dialog keys (Tab, Enter) of a
// form taken care of.
void dispatch_message(MSG& message);

}  // namespace win32_backend

namespace forms {

// Every control is a child window of its form; a frame only moves the
// origin of its children (see forms::rules::children_origin).
struct Container::Impl {};

struct Form::Impl {
  HWND window = nullptr;
  int dpi = 96;
  win32_backend::FontHandle font;
  win32_backend::IconHandle large_icon;
  win32_backend::IconHandle small_icon;
  std::unordered_map<const Control*, win32_backend::ControlWindow> controls;
  HWND focus = nullptr;  // the control that had the focus when the form was left
  std::map<UINT_PTR, Timer*> timers;
  UINT_PTR last_timer_id = 0;
  std::vector<win32_backend::WindowHandle> closed_controls;  // of the window destroyed
};

struct Frame::Impl {
  HWND window = nullptr;
};
struct Label::Impl {
  HWND window = nullptr;
};
struct TextBox::Impl {
  HWND window = nullptr;
};
struct DropDownList::Impl {
  HWND window = nullptr;
};
// A list box without data of its own (LBS_NODATA): it counts its rows and
// asks the form to draw each from the entries.
struct ListBox::Impl {
  HWND window = nullptr;
  ListBox* owner = nullptr;  // whose key-down handler Delete runs
  const std::vector<std::string>* entries = nullptr;
  ~Impl();
};
struct CommandButton::Impl {
  HWND window = nullptr;
};
struct Image::Impl {
  HWND window = nullptr;
  win32_backend::IconHandle icon;
};
struct Timer::Impl {
  Form* form = nullptr;
  UINT_PTR id = 0;
};

}  // namespace forms
