/*
 * Builds deterministic action lists for the benchmarks: the same count gives the same list. Entry
 * i of the texts and entry i of the codes come from one composed action, so the two lists stay
 * equal in length and in step.
 */
#include "bench/action_lists.hpp"

#include <array>
#include <string>
#include <string_view>

#include "clickloom/core/action_record.hpp"

namespace bench {

action_list_file::Lists ActionLists(std::size_t count) {
  using namespace action_record;
  constexpr std::array<std::string_view, 4> kEntries = {kLeftClickEntry, kRightClickEntry,
                                                        kPauseEntry, kEndActionsEntry};
  action_list_file::Lists lists;
  lists.texts.reserve(count);
  lists.codes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Entry 12345 takes kind 12345 % 4 = 1, a right click, at 2345, 345 with 45 seconds.
    const ComposedAction action = ComposeAction(kEntries[i % 4], std::to_string(i % 10000),
                                                std::to_string(i % 1000), std::to_string(i % 60));
    lists.texts.push_back(action.text);
    lists.codes.push_back(action.code);
  }
  return lists;
}

}  // namespace bench
