// The action list's edits and its file, both ways.
#include "clickloom/core/action_list.hpp"

#include <utility>

ActionList::ActionList(action_list_file::Lists lists)
    : texts_(std::move(lists.texts)), codes_(std::move(lists.codes)) {}

void ActionList::Connect(View texts_view, View codes_view) {
  views_.texts = std::move(texts_view);
  views_.codes = std::move(codes_view);
}

void ActionList::Append(std::string text, std::string code) {
  // Both entries are in place before either view is told, so a view that reads the list back sees
  // the whole action.
  texts_.push_back(std::move(text));
  codes_.push_back(std::move(code));
  tell(views_.texts, {text_count() - 1, 0, 1});
  tell(views_.codes, {code_count() - 1, 0, 1});
}

void ActionList::Remove(int index) {
  // Each sequence checks the index for itself: with 3 texts and 2 codes, index 2 removes a text
  // and tells the texts' view alone.
  for (auto [entries, view] :
       {std::pair{&texts_, &views_.texts}, std::pair{&codes_, &views_.codes}}) {
    if (index >= 0 && static_cast<std::size_t>(index) < entries->size()) {
      entries->erase(entries->begin() + index);
      tell(*view, {index, 1, 0});
    }
  }
}

void ActionList::Clear() { Replace({}); }

ActionList ActionList::Replace(ActionList list) {
  ActionList old;
  // Only the entries change hands; the views stay connected here, and 5 texts replaced by 2 are
  // told as {0, 5, 2}.
  old.texts_ = std::exchange(texts_, std::move(list.texts_));
  old.codes_ = std::exchange(codes_, std::move(list.codes_));
  tell(views_.texts, {0, old.text_count(), text_count()});
  tell(views_.codes, {0, old.code_count(), code_count()});
  return old;
}

bool ActionList::fits_a_file() const {
  return texts_.size() <= action_list_file::kMostEntries &&
         codes_.size() <= action_list_file::kMostEntries;
}

std::optional<action_list_file::Formatter> ActionList::Formatted() const {
  if (!fits_a_file()) return std::nullopt;
  // Built in place, the formatter refers to this list's own vectors, so the list must outlive it.
  return std::optional<action_list_file::Formatter>(std::in_place, texts_, codes_);
}

std::optional<std::string> ActionList::Format() const {
  if (!fits_a_file()) return std::nullopt;
  return action_list_file::Format(texts_, codes_);
}
