// The action list's edits and its file, both ways.
#include "clickloom/core/action_list.hpp"

ActionList::ActionList(action_list_file::Lists lists)
    : texts_(std::move(lists.texts)), codes_(std::move(lists.codes)) {}

void ActionList::Append(std::string text, std::string code) {
  texts_.push_back(std::move(text));
  codes_.push_back(std::move(code));
}

void ActionList::Remove(int index) {
  // Each sequence is checked against its own size, since their lengths may differ: with three
  // texts and two codes, index 2 erases a text alone. A negative index erases nothing.
  for (std::vector<std::string>* entries : {&texts_, &codes_}) {
    if (index >= 0 && static_cast<std::size_t>(index) < entries->size()) {
      entries->erase(entries->begin() + index);
    }
  }
}

void ActionList::Clear() {
  texts_.clear();
  codes_.clear();
}

std::optional<std::string> ActionList::Format() const {
  // Codes beyond the last text count toward the limit too, although they are not written.
  if (texts_.size() > action_list_file::kMostEntries ||
      codes_.size() > action_list_file::kMostEntries) {
    return std::nullopt;
  }
  return action_list_file::Format(texts_, codes_);
}
