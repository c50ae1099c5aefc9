// The main window with a folder of its own, and what every fault case looks
// at afterwards: the message shown, both lists, and the files on disk.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace faults {

using Entries = std::vector<std::string>;

struct Lists {
  Entries texts;
  Entries codes;
  bool operator==(const Lists&) const = default;
};

// Counts and the first entries, each cut short: lists may be megabytes.
inline void PrintTo(const Lists& lists, std::ostream* out) {
  const auto print = [out](const char* name, const Entries& entries) {
    *out << entries.size() << " " << name;
    for (std::size_t i = 0; i < entries.size() && i < 3; ++i) {
      *out << (i == 0 ? ": " : ", ") << ::testing::PrintToString(entries[i].substr(0, 40));
    }
  };
  print("texts", lists.texts);
  *out << "; ";
  print("codes", lists.codes);
}

class FaultTest : public tests::MainWindowTest {
 protected:
  Lists lists() const { return {form.actions().texts(), form.actions().codes()}; }

  // What the two file commands say on any failure, each with its own style.
  static std::string file_not_found_failure(int style) {
    const auto shown = null_platform::message_boxes();
    if (shown.size() != 1) return std::to_string(shown.size()) + " messages instead of one";
    const auto& box = shown.front();
    if (box.prompt != "File Not Found." || box.style != style || box.title != "Error") {
      return "message \"" + box.prompt + "\", style " + std::to_string(box.style) + ", title \"" +
             box.title + "\"";
    }
    return {};
  }
  static void expect_file_not_found(int style) { EXPECT_EQ(file_not_found_failure(style), ""); }
  static constexpr int kSaveStyle = forms::kMsgBoxStop;
  static constexpr int kLoadStyle = forms::kMsgBoxExclamation;

  tests::TempFolder folder;
};

}  // namespace faults
