// The action list the main window edits, plays and saves: the action texts
// and the action codes as two sequences. An action added puts one entry in
// each; a loaded file may give them different lengths, and playback follows
// the codes alone. The windows' list boxes only show these sequences: the
// list tells them of each change, as a list model tells its views.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clickloom/core/action_list_file.hpp"

class ActionList {
 public:
  // A change of one sequence, told as a list model's items-changed: at
  // `position`, `removed` entries went and `added` came in their place.
  struct Change {
    int position;
    int removed;
    int added;
    bool operator==(const Change&) const = default;
  };
  using View = std::function<void(const Change&)>;

  ActionList() = default;
  explicit ActionList(action_list_file::Lists lists);
  ActionList(const ActionList&) = default;
  ActionList(ActionList&&) = default;
  // Its entries change only through the calls below, which tell its views:
  // Replace in place of an assignment.
  ActionList& operator=(const ActionList&) = delete;
  ActionList& operator=(ActionList&&) = delete;

  // The views of the texts and of the codes: each is told of every later
  // change of its own sequence, once the change is made.
  void Connect(View texts_view, View codes_view);

  // One action: its text at the end of the texts, its code at the end of the codes.
  void Append(std::string text, std::string code);
  // Removes the entry at `index` from each sequence that has one; the entries
  // after it move up one.
  void Remove(int index);
  void Clear();
  // Takes the entries of `list` in place of its own, which it gives back.
  ActionList Replace(ActionList list);

  int text_count() const { return static_cast<int>(texts_.size()); }
  int code_count() const { return static_cast<int>(codes_.size()); }
  // The entry at `index`; empty outside the sequence. Valid until the next change.
  std::string_view text(int index) const { return entry_at(texts_, index); }
  std::string_view code(int index) const { return entry_at(codes_, index); }
  const std::vector<std::string>& texts() const { return texts_; }
  const std::vector<std::string>& codes() const { return codes_; }

  // The list's file, made as it is written (valid until the next change);
  // nothing when a sequence holds more than action_list_file::kMostEntries,
  // which Load List would refuse.
  std::optional<action_list_file::Formatter> Formatted() const;
  // The same file's bytes at once.
  std::optional<std::string> Format() const;

 private:
  bool fits_a_file() const;
  static std::string_view entry_at(const std::vector<std::string>& entries, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
    return entries[static_cast<std::size_t>(index)];
  }
  static void tell(const View& view, Change change) {
    if (view) view(change);
  }
  // The views stay with the list they watch: a copy of the list, or a list
  // moved from it, has none.
  struct Views {
    View texts;
    View codes;
    Views() = default;
    Views(const Views&) {}
    Views& operator=(const Views&) = delete;
  };
  std::vector<std::string> texts_;
  std::vector<std::string> codes_;
  Views views_;
};
