// Headless drop-downs and list boxes: their entries and selection in memory.
#include <algorithm>

#include "platform/common/form_rules.hpp"
#include "platform/null/null_state.hpp"

namespace forms {
namespace {

// Keeps drop-down entries as copies but list box entries by pointer to the caller's vector, with a
// separate count of the rows shown. Changes to that vector appear only once the matching Show call
// has been made. Selection and top row are plain indexes, adjusted as rows go, and -1 means
// nothing is selected.
std::string item_at(const std::vector<std::string>& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

DropDownList::DropDownList(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {}
DropDownList::~DropDownList() = default;
void DropDownList::AddItem(const std::string& item) { impl_->items.push_back(item); }
int DropDownList::ListCount() const { return static_cast<int>(impl_->items.size()); }
std::string DropDownList::List(int index) const { return item_at(impl_->items, index); }
int DropDownList::ListIndex() const { return impl_->index; }
void DropDownList::SetListIndex(int index) {
  impl_->index = rules::picked_entry(index, ListCount());
}
// With no entry selected the index is out of range, and item_at gives an empty string.
std::string DropDownList::Text() const { return item_at(impl_->items, impl_->index); }

// Only the address of entries is stored, so the vector must outlive the list box.
ListBox::ListBox(Container& parent, Design design, const std::vector<std::string>& entries,
                 std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>(Impl{.entries = &entries})) {}
ListBox::~ListBox() = default;
// The vector is not looked at here: one call is needed for each entry appended.
void ListBox::ShowAppended() { ++impl_->count; }
// The selection stays with its entry, and goes with it.
void ListBox::ShowRemoved(int index) {
  if (index < 0 || index >= impl_->count) return;
  --impl_->count;
  // If the selected row goes, the index becomes -1, which the next test leaves alone because index
  // is at least 0. With row 3 selected, removing row 1 makes it 2.
  if (impl_->index == index) impl_->index = -1;
  if (impl_->index > index) --impl_->index;
  // Rows removed above the top shift it up by one; removing the top row itself leaves the number,
  // so the following row takes its place.
  if (impl_->top > index) --impl_->top;
}
void ListBox::ShowAll() {
  impl_->count = static_cast<int>(impl_->entries->size());
  impl_->index = -1;
  impl_->top = 0;
}
int ListBox::ListCount() const { return impl_->count; }
int ListBox::ListIndex() const { return impl_->index; }
void ListBox::SetListIndex(int index) { impl_->index = rules::picked_entry(index, ListCount()); }

}  // namespace forms

std::string null_platform::shown_text(const forms::ListBox& list, int row) {
  const forms::ListBox::Impl& shown = list.impl();
  // The bound is the shown count, not the vector's size, so the two must agree before a row is
  // read.
  if (row < 0 || row >= shown.count) return {};
  return std::string(forms::rules::shown_text((*shown.entries)[static_cast<std::size_t>(row)]));
}
int null_platform::top_row(const forms::ListBox& list) { return list.impl().top; }
void null_platform::scroll_to(forms::ListBox& list, int row) {
  // The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
  // With 5 rows, row 9 becomes 4.
  list.impl().top = std::clamp(row, 0, std::max(list.ListCount() - 1, 0));
}
