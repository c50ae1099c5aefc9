/*
 * Checks that a filter string, labels and patterns in turn with bars between, is split into
 * filters in the same order.
 */
#include <gtest/gtest.h>

#include "platform/forms.hpp"

namespace {

TEST(FileFilter, SplitsLabelsAndPatterns) {
  const auto filters =
      forms::ParseFilter("Clickloom Action List (*.cla)|*.cla|All Files (*.*)|*.*");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].label, "Clickloom Action List (*.cla)");
  EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.cla"});
  EXPECT_EQ(filters[1].label, "All Files (*.*)");
  EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*.*"});
}

// Semicolons part the patterns of one label; "Orphan" has no pattern after it, so three parts give
// one filter.
TEST(FileFilter, KeepsSeveralPatternsAndDropsALonelyLabel) {
  const auto filters = forms::ParseFilter("Lists|*.cla;*.txt|Orphan");
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.cla", "*.txt"}));
  EXPECT_TRUE(forms::ParseFilter("").empty());
}

}  // namespace
