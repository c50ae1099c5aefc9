// The action list: its edits, the entry at an index while lists change under
// a playback's index, lists of different lengths, and its file both ways.
#include "clickloom/core/action_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

ActionList of(Entries texts, Entries codes) {
  return ActionList({.texts = std::move(texts), .codes = std::move(codes)});
}

// A playback reads the code at its index when it gets there; whatever a
// nested handler did in between decides what it finds.
TEST(ActionList, TheEntryAtAnIndexFollowsEveryChange) {
  struct Case {
    const char* what;
    std::function<void(ActionList&)> change;
    Entries texts, codes;
  };
  const std::vector<Case> cases = {
      {"append",
       [](ActionList& l) { l.Append("t3", "c3"); },
       {"t0", "t1", "t2", "t3"},
       {"c0", "c1", "c2", "c3"}},
      {"remove in the middle", [](ActionList& l) { l.Remove(1); }, {"t0", "t2"}, {"c0", "c2"}},
      {"remove outside",
       [](ActionList& l) { l.Remove(3), l.Remove(-1); },
       {"t0", "t1", "t2"},
       {"c0", "c1", "c2"}},
      {"clear", [](ActionList& l) { l.Clear(); }, {}, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ActionList list = of({"t0", "t1", "t2"}, {"c0", "c1", "c2"});
    each.change(list);
    EXPECT_EQ(list.texts(), each.texts);
    EXPECT_EQ(list.codes(), each.codes);
    EXPECT_EQ(list.code_count(), static_cast<int>(each.codes.size()));
    for (int index = -1; index <= 4; ++index) {
      const bool inside = index >= 0 && index < static_cast<int>(each.codes.size());
      EXPECT_EQ(list.code(index), inside ? each.codes[static_cast<std::size_t>(index)] : "")
          << index;
      EXPECT_EQ(list.text(index), inside ? each.texts[static_cast<std::size_t>(index)] : "")
          << index;
    }
  }
}

// Each view hears of every change of its own sequence, and of nothing else:
// an entry of the longer sequence alone, removed, tells its view alone.
TEST(ActionList, TellsEachViewOfTheChangesOfItsSequence) {
  using Change = ActionList::Change;
  using Told = std::vector<Change>;
  struct Case {
    const char* what;
    std::function<void(ActionList&)> change;
    Told texts, codes;
  };
  const std::vector<Case> cases = {
      {"append", [](ActionList& l) { l.Append("t", "c"); }, {{3, 0, 1}}, {{2, 0, 1}}},
      {"remove from both", [](ActionList& l) { l.Remove(0); }, {{0, 1, 0}}, {{0, 1, 0}}},
      {"remove from the texts alone", [](ActionList& l) { l.Remove(2); }, {{2, 1, 0}}, {}},
      {"remove outside", [](ActionList& l) { l.Remove(3), l.Remove(-1); }, {}, {}},
      {"clear", [](ActionList& l) { l.Clear(); }, {{0, 3, 0}}, {{0, 2, 0}}},
      {"replace",
       [](ActionList& l) {
         (void)l.Replace(of({"n"}, {"1", "2", "3"}));
       },
       {{0, 3, 1}},
       {{0, 2, 3}}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ActionList list = of({"t0", "t1", "t2"}, {"c0", "c1"});
    Told texts, codes;
    list.Connect([&](const Change& c) { texts.push_back(c); },
                 [&](const Change& c) { codes.push_back(c); });
    each.change(list);
    EXPECT_EQ(texts, each.texts);
    EXPECT_EQ(codes, each.codes);
  }
}

// What a replacement gives back is the old list, whole and unwatched, and a
// copy is unwatched too: the views stay with the list they watch.
TEST(ActionList, AReplacedListComesBackWithoutTheViews) {
  ActionList list = of({"t0"}, {"c0"});
  int told = 0;
  list.Connect([&](const ActionList::Change&) { ++told; },
               [&](const ActionList::Change&) { ++told; });
  ActionList old = list.Replace(of({"n"}, {}));
  EXPECT_EQ(told, 2);
  EXPECT_EQ(old.texts(), Entries{"t0"});
  EXPECT_EQ(old.codes(), Entries{"c0"});
  EXPECT_EQ(list.texts(), Entries{"n"});
  EXPECT_TRUE(list.codes().empty());
  old.Append("t1", "c1");
  old.Remove(0);
  ActionList copy = list;
  copy.Append("t2", "c2");
  EXPECT_EQ(told, 2);
  list.Append("n1", "c1");
  EXPECT_EQ(told, 4);
}

// A loaded file can give more texts than codes or the other way round: a
// removal takes the entry from each list that has one, an append adds to
// both ends, and saving gives every text a code (empty where it has none).
TEST(ActionList, ListsOfDifferentLengths) {
  struct Case {
    Entries texts, codes;
    int removed;
    Entries texts_after, codes_after;
    const char* file_after;
  };
  const std::vector<Case> cases = {
      {{"a", "b"}, {"1"}, 1, {"a"}, {"1"}, "\"a\"\r\n\"-\"\r\n\"1\"\r\n"},
      {{"a"}, {"1", "2", "3"}, 1, {"a"}, {"1", "3"}, "\"a\"\r\n\"-\"\r\n\"1\"\r\n"},
      {{"a", "b"}, {}, 0, {"b"}, {}, "\"b\"\r\n\"-\"\r\n\"\"\r\n"},
      {{}, {"1", "2"}, 0, {}, {"2"}, "\"-\"\r\n"},
  };
  for (const Case& each : cases) {
    ActionList list = of(each.texts, each.codes);
    list.Remove(each.removed);
    EXPECT_EQ(list.texts(), each.texts_after);
    EXPECT_EQ(list.codes(), each.codes_after);
    EXPECT_EQ(list.Format(), each.file_after);
    list.Append("new", "code");
    EXPECT_EQ(list.texts().back(), "new");
    EXPECT_EQ(list.codes().back(), "code");
  }
}

TEST(ActionList, ItsFileReadsBackAsTheSameList) {
  const ActionList list = of({"< Left Click > at (120,45)", "quote \" inside", "", "\xC3\xA4"},
                             {"10-0120-0045-000", "", "00-0000-0000-005", "01-0001-0002-000"});
  const std::optional<std::string> bytes = list.Format();
  ASSERT_TRUE(bytes);
  auto lists = action_list_file::Parse(*bytes);
  ASSERT_TRUE(lists);
  EXPECT_FALSE(lists->too_many);
  const ActionList read(std::move(*lists));
  EXPECT_EQ(read.texts(), list.texts());
  EXPECT_EQ(read.codes(), list.codes());
}

// The same limit both ways: a list that Load would cut is not saved, and a
// file with one entry too many loads the entries before it, marked.
TEST(ActionList, MostEntriesBothWays) {
  const std::size_t most = action_list_file::kMostEntries;
  const Entries at_most(most, "x");
  EXPECT_TRUE(of(at_most, at_most).Format());
  Entries one_more = at_most;
  one_more.push_back("x");
  EXPECT_FALSE(of(one_more, {}).Format());
  EXPECT_FALSE(of({}, one_more).Format());

  const auto texts_over = action_list_file::Parse(action_list_file::Format(one_more, {}));
  ASSERT_TRUE(texts_over);
  EXPECT_TRUE(texts_over->too_many);
  EXPECT_EQ(texts_over->texts.size(), most);
  EXPECT_TRUE(texts_over->codes.empty());

  std::string codes_file = "\"x\"\r\n\"-\"\r\n";
  for (std::size_t i = 0; i <= most; ++i) codes_file += "\"c\"\r\n";
  const auto codes_over = action_list_file::Parse(codes_file);
  ASSERT_TRUE(codes_over);
  EXPECT_TRUE(codes_over->too_many);
  EXPECT_EQ(codes_over->codes.size(), most);

  const auto whole = action_list_file::Parse(action_list_file::Format(at_most, at_most));
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->too_many);
  EXPECT_EQ(whole->codes.size(), most);
}

}  // namespace
