// Headless drop-downs and list boxes: their entries and selection in memory.
#include <algorithm>

#include "platform/common/form_rules.hpp"
#include "platform/null/null_state.hpp"

namespace forms {
namespace {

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
std::string DropDownList::Text() const { return item_at(impl_->items, impl_->index); }

ListBox::ListBox(Container& parent, Design design, std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>()) {}
ListBox::~ListBox() = default;
void ListBox::AddItem(const std::string& item) { impl_->items.push_back(item); }
void ListBox::Clear() {
  impl_->items.clear();
  impl_->index = -1;
}
// The selection stays with its entry, and goes with it.
void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  impl_->items.erase(impl_->items.begin() + index);
  if (impl_->index == index) impl_->index = -1;
  if (impl_->index > index) --impl_->index;
}
int ListBox::ListCount() const { return static_cast<int>(impl_->items.size()); }
std::string ListBox::List(int index) const { return item_at(impl_->items, index); }
void ListBox::VisitItems(int limit, const std::function<bool(std::string_view)>& visit) const {
  const auto count = static_cast<std::size_t>(std::clamp(limit, 0, ListCount()));
  for (std::size_t i = 0; i < count; ++i) {
    if (!visit(impl_->items[i])) return;
  }
}
int ListBox::ListIndex() const { return impl_->index; }
void ListBox::SetListIndex(int index) {
  impl_->index = index >= 0 && index < ListCount() ? index : -1;
}

}  // namespace forms
