// The action list's edits and its file, both ways.
#include "clickloom/core/action_list.hpp"

#include <utility>

ActionList::ActionList(action_list_file::Lists lists)
    : texts_(std::move(lists.texts)), codes_(std::move(lists.codes)) {}

void ActionList::Connect(View texts_view, View codes_view) {
  texts_view_ = std::move(texts_view);
  codes_view_ = std::move(codes_view);
}

void ActionList::Append(std::string text, std::string code) {
  texts_.push_back(std::move(text));
  codes_.push_back(std::move(code));
  tell(texts_view_, {text_count() - 1, 0, 1});
  tell(codes_view_, {code_count() - 1, 0, 1});
}

void ActionList::Remove(int index) {
  for (auto [entries, view] :
       {std::pair{&texts_, &texts_view_}, std::pair{&codes_, &codes_view_}}) {
    if (index >= 0 && static_cast<std::size_t>(index) < entries->size()) {
      entries->erase(entries->begin() + index);
      tell(*view, {index, 1, 0});
    }
  }
}

void ActionList::Clear() { Replace({}); }

ActionList ActionList::Replace(ActionList list) {
  ActionList old;
  old.texts_ = std::exchange(texts_, std::move(list.texts_));
  old.codes_ = std::exchange(codes_, std::move(list.codes_));
  tell(texts_view_, {0, old.text_count(), text_count()});
  tell(codes_view_, {0, old.code_count(), code_count()});
  return old;
}

std::optional<std::string> ActionList::Format() const {
  if (texts_.size() > action_list_file::kMostEntries ||
      codes_.size() > action_list_file::kMostEntries) {
    return std::nullopt;
  }
  return action_list_file::Format(texts_, codes_);
}
