// The drop-down list, whose few entries live in the native control, and the
// list box, an owner-drawn box without data that shows the program's entries.
#include <vector>

#include "platform/common/form_rules.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {
namespace {

// The drop-down's window is as high as its open list; its closed box keeps
// the height of the design.
constexpr int kOpenListPixels = 160;

void add_item(HWND window, const std::string& item) {
  const std::wstring text = win32_backend::widen(item);
  SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int count_of(HWND window, UINT count_message) {
  const LRESULT count = SendMessageW(window, count_message, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

int selected_in(HWND window, UINT selection_message) {
  const LRESULT index = SendMessageW(window, selection_message, 0, 0);
  return index >= 0 ? static_cast<int>(index) : -1;
}

// At or beyond the count, the length is an error (CB_ERR): no entry.
std::string item_at(HWND window, int index) {
  if (index < 0) return {};
  const auto entry = static_cast<WPARAM>(index);
  const LRESULT length = SendMessageW(window, CB_GETLBTEXTLEN, entry, 0);
  if (length <= 0) return {};
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
  return win32_backend::narrow(text.data());
}

forms::ListBox::Impl* list_of(HWND window) {
  return reinterpret_cast<forms::ListBox::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// What row `row` shows: its entry as far as a list box shows one.
std::wstring row_text(const forms::ListBox::Impl& list, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= list.entries->size()) return {};
  return win32_backend::widen(
      std::string(rules::shown_text((*list.entries)[static_cast<std::size_t>(row)])));
}

// Rows one line of the box's font high, as a list box of text has them.
void fit_rows_to_font(HWND window) {
  HDC dc = GetDC(window);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(window, dc);
  SendMessageW(window, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight, 0));
}

WNDPROC list_class_procedure = nullptr;  // the same for every list box

// Delete in the list goes to its key-down handler, and its rows follow its font. A window procedure
// of its own rather than a common-controls subclass, which finds its data among the window's
// properties on every message: under Wine a server call for each entry added or read.
LRESULT CALLBACK list_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_DELETE) {
    if (ListBox::Impl* list = list_of(window)) {
      list->owner->KeyDown(kKeyDelete);
      return 0;
    }
  }
  const LRESULT result = CallWindowProcW(list_class_procedure, window, message, wparam, lparam);
  // A new font (another DPI) makes the rows of a new height.
  if (message == WM_SETFONT) fit_rows_to_font(window);
  return result;
}

}  // namespace

DropDownList::DropDownList(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(
      *this, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, kOpenListPixels);
}
DropDownList::~DropDownList() = default;
void DropDownList::AddItem(const std::string& item) { add_item(impl_->window, item); }
int DropDownList::ListCount() const { return count_of(impl_->window, CB_GETCOUNT); }
std::string DropDownList::List(int index) const { return item_at(impl_->window, index); }
int DropDownList::ListIndex() const { return selected_in(impl_->window, CB_GETCURSEL); }
void DropDownList::SetListIndex(int index) {
  const int picked = rules::picked_entry(index, ListCount());
  SendMessageW(impl_->window, CB_SETCURSEL, static_cast<WPARAM>(picked), 0);
}
std::string DropDownList::Text() const { return List(ListIndex()); }

ListBox::ListBox(Container& parent, Design design, const std::vector<std::string>& entries,
                 std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(
      *this, L"LISTBOX",
      WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NODATA | LBS_OWNERDRAWFIXED,
      WS_EX_CLIENTEDGE);
  impl_->owner = this;
  impl_->entries = &entries;
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
  list_class_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(impl_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_procedure)));
  fit_rows_to_font(impl_->window);
}
ListBox::~ListBox() = default;
ListBox::Impl::~Impl() {
  if (IsWindow(window)) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

// A row without data at the end: the box keeps its selection and its
// scrolled place, as for a string added.
void ListBox::ShowAppended() { SendMessageW(impl_->window, LB_ADDSTRING, 0, 0); }
void ListBox::ShowRemoved(int index) {
  if (index < 0 || index >= ListCount()) return;
  SendMessageW(impl_->window, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
// One count for the whole list: the box draws the rows in sight once.
void ListBox::ShowAll() {
  SendMessageW(impl_->window, LB_RESETCONTENT, 0, 0);
  SendMessageW(impl_->window, LB_SETCOUNT, impl_->entries->size(), 0);
}
int ListBox::ListCount() const { return count_of(impl_->window, LB_GETCOUNT); }
int ListBox::ListIndex() const { return selected_in(impl_->window, LB_GETCURSEL); }
void ListBox::SetListIndex(int index) {
  const int selected = rules::picked_entry(index, ListCount());
  SendMessageW(impl_->window, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace forms

namespace win32_backend {

// In the box's font and the system's colours for a list box's rows,
// selected or not, with the focus rectangle where the keyboard is.
bool draw_list_row(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_LISTBOX) return false;
  const forms::ListBox::Impl* list = forms::list_of(item.hwndItem);
  if (list == nullptr) return false;
  if (item.itemAction == ODA_FOCUS) {
    DrawFocusRect(item.hDC, &item.rcItem);
    return true;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const HGDIOBJ before = SelectObject(
      item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  const std::wstring text = forms::row_text(*list, static_cast<int>(item.itemID));
  ExtTextOutW(item.hDC, item.rcItem.left + 1, item.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
              &item.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SelectObject(item.hDC, before);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
  return true;
}

}  // namespace win32_backend
