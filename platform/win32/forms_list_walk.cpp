// A walk over a list box's entries, for a command that reads them all (Save
// List): one count, then each entry's text into buffers that are reused.
#include <algorithm>

#include "platform/win32/win32_forms.hpp"

namespace forms {

void ListBox::VisitItems(int limit, const std::function<bool(std::string_view)>& visit) const {
  const auto count = static_cast<int>(SendMessageW(impl_->window, LB_GETCOUNT, 0, 0));
  std::wstring wide;
  std::string utf8;
  for (int i = 0; i < std::min(limit, count); ++i) {
    const auto entry = static_cast<WPARAM>(i);
    const LRESULT length = SendMessageW(impl_->window, LB_GETTEXTLEN, entry, 0);
    wide.assign(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got =
        SendMessageW(impl_->window, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(wide.data()));
    const int units = static_cast<int>(std::max<LRESULT>(got, 0));
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr)));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    if (!visit(utf8)) return;
  }
}

}  // namespace forms
