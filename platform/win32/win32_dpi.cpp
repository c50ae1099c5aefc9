/*
 * Answers DPI questions through user32 functions looked up by name at run time, and falls back to
 * calls that know only one system-wide scale. Each lookup result is kept in a static, null
 * included, so the search happens once.
 */
#include "platform/win32/win32_dpi.hpp"

#include "platform/win32/win32_forms.hpp"

namespace win32_backend {
namespace {

template <class Function>
Function* user32_function(const char* name) {
  static HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// The temporary ScreenDC lives until the whole expression is evaluated, so the context is released
// only after it has been read.
int screen_dpi() { return GetDeviceCaps(ScreenDC(GetDC(nullptr)).get(), LOGPIXELSX); }

}  // namespace

int dpi_for_window(HWND window) {
  using GetDpiForWindowFn = UINT WINAPI(HWND);
  static auto* get_dpi = user32_function<GetDpiForWindowFn>("GetDpiForWindow");
  const int dpi = get_dpi && window ? static_cast<int>(get_dpi(window)) : 0;
  // A missing function, a null window and a zero answer all end up here.
  return dpi > 0 ? dpi : screen_dpi();
}

void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  using AdjustForDpiFn = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
  static auto* adjust_for_dpi = user32_function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  // The fallback also runs when the newer call is present but fails; its frame sizes ignore `dpi`.
  if (!adjust_for_dpi || !adjust_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
}

LOGFONTW message_font(int dpi) {
  using ParametersForDpiFn = BOOL WINAPI(UINT, UINT, void*, UINT, UINT);
  static auto* parameters_for_dpi =
      user32_function<ParametersForDpiFn>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  // The system checks this size to know which layout the caller uses, so it must be set before
  // either call.
  metrics.cbSize = sizeof metrics;
  if (!parameters_for_dpi || !parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics,
                                                 0, static_cast<UINT>(dpi))) {
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  }
  return metrics.lfMessageFont;
}

}  // namespace win32_backend
