// Forms as top-level windows: their class, styles, place and size, the
// messages they hand to the program's handlers, and the program's end.
#include "platform/common/backend.hpp"
#include "platform/common/form_rules.hpp"
#include "platform/win32/win32_dpi.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace win32_backend {
namespace {
constexpr const wchar_t* kFormClass = L"FormsWindow";
}  // namespace

bool is_form_window(HWND window) {
  wchar_t window_class[32] = {};
  GetClassNameW(window, window_class, 32);
  return std::wstring_view(window_class) == kFormClass;
}

}  // namespace win32_backend

namespace forms {
namespace {

Form* form_of(HWND window) {
  return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The command button of a child window, if it is one of the program's.
CommandButton* command_button_of(HWND control) {
  wchar_t window_class[16] = {};
  GetClassNameW(control, window_class, 16);
  if (CompareStringOrdinal(window_class, -1, L"Button", -1, TRUE) != CSTR_EQUAL) return nullptr;
  return reinterpret_cast<CommandButton*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

// As in a dialog: the control that had the focus when the form was left has
// it again when the form is active again (after another program's window,
// a message box, an input box or a file dialog); the first in tab order if
// that one has gone.
void remember_focus(Form& form) {
  HWND focus = GetFocus();
  if (focus && IsChild(form.impl().window, focus)) form.impl().focus = focus;
}

void give_focus_back(Form& form) {
  HWND window = form.impl().window;
  HWND focus = form.impl().focus;
  if (!focus || !IsChild(window, focus) || !IsWindowEnabled(focus) || !IsWindowVisible(focus)) {
    focus = GetNextDlgTabItem(window, nullptr, FALSE);
  }
  if (focus) SetFocus(focus);
}

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Form* form = form_of(window);
  if (!form) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      if (lparam != 0 && HIWORD(wparam) == BN_CLICKED) {
        if (CommandButton* button = command_button_of(reinterpret_cast<HWND>(lparam))) {
          button->Click();
        }
        return 0;
      }
      // Esc, as the dialog keys report it.
      if (lparam == 0 && LOWORD(wparam) == IDCANCEL) {
        if (form->form_design().closes_like_a_message_box) form->Unload();
        return 0;
      }
      break;
    case DM_GETDEFID: {
      // Enter presses the command button that has the focus, as Space does:
      // the dialog keys take the focused button for the form's default one.
      HWND focus = GetFocus();
      if (focus && IsChild(window, focus) && command_button_of(focus)) {
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        remember_focus(*form);
      } else if (!HIWORD(wparam)) {  // not while minimized
        give_focus_back(*form);
      }
      return 0;
    case WM_TIMER: {
      const auto timer = form->impl().timers.find(wparam);
      if (timer != form->impl().timers.end()) timer->second->Tick();
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels, frames and buttons on the form's own face colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DPICHANGED: {
      win32_backend::rescale_controls(*form, HIWORD(wparam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DRAWITEM:
      if (win32_backend::draw_list_row(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) {
        return TRUE;
      }
      break;
    case WM_CLOSE:
      rules::close_requested(*form);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_form_class() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW form_class{};
    form_class.cbSize = sizeof form_class;
    form_class.lpfnWndProc = form_procedure;
    form_class.hInstance = GetModuleHandleW(nullptr);
    form_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form_class.lpszClassName = win32_backend::kFormClass;
    return RegisterClassExW(&form_class) != 0;
  }();
  (void)registered;
}

// Owned windows stay out of the task bar: forms that must not show there
// are owned by this hidden window.
HWND hidden_owner() {
  static HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  return owner;
}

struct WindowStyle {
  // No WS_CLIPCHILDREN: the form paints the inside of its frames, which
  // group boxes leave to their parent.
  DWORD style = WS_CAPTION;
  DWORD ex_style = WS_EX_CONTROLPARENT;
};

WindowStyle style_of(const FormDesign& design) {
  WindowStyle chosen;
  if (design.title_bar_buttons) chosen.style |= WS_SYSMENU;
  switch (design.border) {
    case BorderStyle::FixedSingle:
      if (design.title_bar_buttons) chosen.style |= WS_MINIMIZEBOX;
      break;
    case BorderStyle::FixedDialog:
      chosen.ex_style |= WS_EX_DLGMODALFRAME;
      break;
    case BorderStyle::FixedToolWindow:
      chosen.ex_style |= WS_EX_TOOLWINDOW;
      break;
  }
  if (design.show_in_taskbar) chosen.ex_style |= WS_EX_APPWINDOW;
  return chosen;
}

// Puts the client area at its design place and size, at the DPI of the
// monitor it lands on.
void place_window(Form& form, const WindowStyle& chosen) {
  const FormDesign& design = form.form_design();
  for (int attempt = 0; attempt < 2; ++attempt) {
    form.impl().dpi = win32_backend::dpi_for_window(form.impl().window);
    RECT rect{win32_backend::to_pixels(form, design.left),
              win32_backend::to_pixels(form, design.top), 0, 0};
    rect.right = rect.left + win32_backend::to_pixels(form, design.width);
    rect.bottom = rect.top + win32_backend::to_pixels(form, design.height);
    win32_backend::adjust_window_rect(rect, chosen.style, chosen.ex_style, form.impl().dpi);
    SetWindowPos(form.impl().window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (win32_backend::dpi_for_window(form.impl().window) == form.impl().dpi) break;
  }
}

}  // namespace

Container::Container() = default;
Container::~Container() = default;

Form::Form(FormDesign design) : design_(std::move(design)), impl_(std::make_unique<Impl>()) {
  form_ = this;
  container_impl_ = std::make_unique<Container::Impl>();
  register_form_class();
  const WindowStyle chosen = style_of(design_);
  const bool owned = !design_.show_in_taskbar && design_.border != BorderStyle::FixedToolWindow;
  impl_->window = CreateWindowExW(chosen.ex_style, win32_backend::kFormClass,
                                  win32_backend::widen(design_.caption).c_str(), chosen.style, 0, 0,
                                  0, 0, owned ? hidden_owner() : nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  place_window(*this, chosen);
  impl_->font = win32_backend::create_font(*this, {});
  if (design_.icon) {
    impl_->large_icon = win32_backend::create_icon(design_.icon->large);
    impl_->small_icon = win32_backend::create_icon(design_.icon->small);
    SendMessageW(impl_->window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(impl_->large_icon.get()));
    SendMessageW(impl_->window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(impl_->small_icon.get()));
  }
}

Form::~Form() {
  if (Loaded()) backend::destroy_window(*this);
}

NativeHandle Form::hWnd() const { return impl_->window; }

void backend::show_window(Form& form) {
  HWND window = form.impl().window;
  const bool first_show = !IsWindowVisible(window);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  if (first_show) {
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    if (first) SetFocus(first);
  }
}

void backend::set_caption(Form& form) {
  SetWindowTextW(form.impl().window, win32_backend::widen(form.Caption()).c_str());
}

void backend::destroy_window(Form& form) {
  HWND window = form.impl().window;
  form.impl().window = nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  // The controls outlive their form's window, as on every backend: a handler
  // may still read what a closed form's boxes and lists hold. Moved under
  // the message-only window, unseen, they wait for the form object to go.
  for (auto& [control, entry] : form.impl().controls) {
    SetParent(entry.window, HWND_MESSAGE);
    form.impl().closed_controls.emplace_back(entry.window);
  }
  DestroyWindow(window);
  form.impl().controls.clear();
}

// The process ends here and now: Windows closes every window with it, and no
// handler, not even one waiting in the pump below, runs again.
[[noreturn]] void End(int exit_status) { ExitProcess(static_cast<UINT>(exit_status)); }

}  // namespace forms
