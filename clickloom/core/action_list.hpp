// The action list the main window edits, plays and saves: the action texts
// and the action codes as two sequences. An action added puts one entry in
// each; a loaded file may give them different lengths, and playback follows
// the codes alone. The windows' list boxes only show these sequences.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clickloom/core/action_list_file.hpp"

class ActionList {
 public:
  ActionList() = default;
  explicit ActionList(action_list_file::Lists lists);

  // One action: its text at the end of the texts, its code at the end of the codes.
  void Append(std::string text, std::string code);
  // Removes the entry at `index` from each sequence that has one; the entries
  // after it move up one.
  void Remove(int index);
  void Clear();

  int text_count() const { return static_cast<int>(texts_.size()); }
  int code_count() const { return static_cast<int>(codes_.size()); }
  // The entry at `index`; empty outside the sequence. Valid until the next change.
  std::string_view text(int index) const { return entry_at(texts_, index); }
  std::string_view code(int index) const { return entry_at(codes_, index); }
  const std::vector<std::string>& texts() const { return texts_; }
  const std::vector<std::string>& codes() const { return codes_; }

  // The bytes of the list's file; nothing when a sequence holds more than
  // action_list_file::kMostEntries, which Load List would refuse.
  std::optional<std::string> Format() const;

 private:
  static std::string_view entry_at(const std::vector<std::string>& entries, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
    return entries[static_cast<std::size_t>(index)];
  }
  std::vector<std::string> texts_;
  std::vector<std::string> codes_;
};
