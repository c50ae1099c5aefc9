// The drop-down list and the list box: the entries live in the native
// controls, appended in order (neither sorts).
#include <vector>

#include "platform/common/form_rules.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {
namespace {

// The drop-down's window is as high as its open list; its closed box keeps
// the height of the design.
constexpr int kOpenListPixels = 160;

struct ListMessages {
  UINT add, count, text_length, text;
};
constexpr ListMessages kListBox{LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT};
constexpr ListMessages kComboBox{CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT};

void add_item(HWND window, const ListMessages& messages, const std::string& item) {
  const std::wstring text = win32_backend::widen(item);
  SendMessageW(window, messages.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int count_of(HWND window, const ListMessages& messages) {
  const LRESULT count = SendMessageW(window, messages.count, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

// At or beyond the count, the length is an error (LB_ERR, CB_ERR): no entry.
std::string item_at(HWND window, const ListMessages& messages, int index) {
  if (index < 0) return {};
  const auto entry = static_cast<WPARAM>(index);
  const LRESULT length = SendMessageW(window, messages.text_length, entry, 0);
  if (length <= 0) return {};
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, messages.text, entry, reinterpret_cast<LPARAM>(text.data()));
  return win32_backend::narrow(text.data());
}

WNDPROC list_class_procedure = nullptr;  // the same for every list box

// Delete in the list goes to its key-down handler. A window procedure of its
// own rather than a common-controls subclass, which finds its data among the
// window's properties on every message: under Wine a server call for each
// entry added or read.
LRESULT CALLBACK list_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_DELETE) {
    if (auto* list = reinterpret_cast<ListBox::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      list->owner->KeyDown(kKeyDelete);
      return 0;
    }
  }
  return CallWindowProcW(list_class_procedure, window, message, wparam, lparam);
}

// A handler that changes a list many times in one go (Load List of a large
// file, Clear List of a long one) would have the box redraw and rework its
// scroll bar for every entry. Past a few hundred changes the box stops
// drawing until the pump has handled the messages queued before the burst
// ended, and room for the entries to come is reserved ahead, doubling, so
// that adding stays linear; small changes keep the box as it is, scrolled
// place and all.
constexpr int kChangesBeforeHolding = 256;
constexpr int kEntriesReservedAtFirst = 4096;

void note_changes(ListBox::Impl& list, int changes) {
  if (!list.burst_open) {
    PostMessageW(GetParent(list.window), win32_backend::kEndListBurst,
                 reinterpret_cast<WPARAM>(list.window), 0);
  }
  list.burst_open = true;
  list.burst_changes += changes;
  if (!list.redraw_held && list.burst_changes > kChangesBeforeHolding) {
    SendMessageW(list.window, WM_SETREDRAW, FALSE, 0);
    list.redraw_held = true;
  }
}

void reserve_for_one_more(ListBox::Impl& list, std::size_t text_units) {
  if (!list.redraw_held) return;
  if (list.room > 0) {
    --list.room;
    return;
  }
  const int count = count_of(list.window, kListBox);
  const int more = count > kEntriesReservedAtFirst ? count : kEntriesReservedAtFirst;
  const auto bytes =
      static_cast<LPARAM>(static_cast<std::size_t>(more) * (text_units + 1) * sizeof(wchar_t));
  SendMessageW(list.window, LB_INITSTORAGE, static_cast<WPARAM>(more), bytes);
  list.room = more - 1;
}

}  // namespace

DropDownList::DropDownList(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(
      *this, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, kOpenListPixels);
}
DropDownList::~DropDownList() = default;
void DropDownList::AddItem(const std::string& item) { add_item(impl_->window, kComboBox, item); }
int DropDownList::ListCount() const { return count_of(impl_->window, kComboBox); }
std::string DropDownList::List(int index) const { return item_at(impl_->window, kComboBox, index); }
int DropDownList::ListIndex() const {
  const LRESULT index = SendMessageW(impl_->window, CB_GETCURSEL, 0, 0);
  return index >= 0 ? static_cast<int>(index) : -1;
}
void DropDownList::SetListIndex(int index) {
  const int picked = rules::picked_entry(index, ListCount());
  SendMessageW(impl_->window, CB_SETCURSEL, static_cast<WPARAM>(picked), 0);
}
std::string DropDownList::Text() const { return List(ListIndex()); }

ListBox::ListBox(Container& parent, Design design, std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(
      *this, L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
  impl_->owner = this;
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
  list_class_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(impl_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_procedure)));
}
ListBox::~ListBox() = default;
ListBox::Impl::~Impl() {
  if (IsWindow(window)) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

void ListBox::AddItem(const std::string& item) {
  note_changes(*impl_, 1);
  const std::wstring text = win32_backend::widen(item);
  reserve_for_one_more(*impl_, text.size());
  SendMessageW(impl_->window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
void ListBox::Clear() {
  note_changes(*impl_, ListCount());
  SendMessageW(impl_->window, LB_RESETCONTENT, 0, 0);
  impl_->room = 0;
}
void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  note_changes(*impl_, 1);
  SendMessageW(impl_->window, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
int ListBox::ListCount() const { return count_of(impl_->window, kListBox); }
std::string ListBox::List(int index) const { return item_at(impl_->window, kListBox, index); }
int ListBox::ListIndex() const {
  const LRESULT index = SendMessageW(impl_->window, LB_GETCURSEL, 0, 0);
  return index >= 0 ? static_cast<int>(index) : -1;
}
void ListBox::SetListIndex(int index) {
  const int selected = index >= 0 && index < ListCount() ? index : -1;
  SendMessageW(impl_->window, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace forms

namespace win32_backend {

// The posted end of a burst comes back through the form once the pump has
// worked through what the handler queued before it; a box that has gone by
// then has taken its Impl along.
void end_list_burst(HWND list_window) {
  if (!IsWindow(list_window)) return;
  auto* list =
      reinterpret_cast<forms::ListBox::Impl*>(GetWindowLongPtrW(list_window, GWLP_USERDATA));
  if (!list) return;
  if (list->redraw_held) {
    SendMessageW(list_window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list_window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
  }
  list->burst_open = false;
  list->redraw_held = false;
  list->burst_changes = 0;
  list->room = 0;
}

}  // namespace win32_backend
