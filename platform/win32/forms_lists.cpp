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
  const std::wstring text = win32::widen(item);
  SendMessageW(window, messages.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int count_of(HWND window, const ListMessages& messages) {
  const LRESULT count = SendMessageW(window, messages.count, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

std::string item_at(HWND window, const ListMessages& messages, int index) {
  if (index < 0 || index >= count_of(window, messages)) return {};
  const auto entry = static_cast<WPARAM>(index);
  const LRESULT length = SendMessageW(window, messages.text_length, entry, 0);
  if (length <= 0) return {};
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, messages.text, entry, reinterpret_cast<LPARAM>(text.data()));
  return win32::narrow(text.data());
}

}  // namespace

DropDownList::DropDownList(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  impl_->window = win32::create_control(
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

ListBox::ListBox(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  impl_->window = win32::create_control(
      *this, L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
}
ListBox::~ListBox() = default;
void ListBox::AddItem(const std::string& item) { add_item(impl_->window, kListBox, item); }
void ListBox::Clear() { SendMessageW(impl_->window, LB_RESETCONTENT, 0, 0); }
int ListBox::ListCount() const { return count_of(impl_->window, kListBox); }
std::string ListBox::List(int index) const { return item_at(impl_->window, kListBox, index); }

}  // namespace forms
