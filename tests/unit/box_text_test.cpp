/*
 * Feeds console texts to BoxText and compares the whole result: lines wrapped for width join with
 * a space, while the gap between a row's term and its description becomes a dash.
 */
#include "platform/common/box_text.hpp"

#include <gtest/gtest.h>

namespace {

// The box text is the entire expected output, so a line end left at the close fails too.
struct Case {
  const char* what;
  const char* console;
  const char* box;
};

TEST(BoxText, LaysConsoleColumnsOutForAProportionalFont) {
  const Case cases[] = {
      {"a wrapped sentence joins", "Esc stops it, with or\nwithout Shift.\n",
       "Esc stops it, with or without Shift."},
      {"a line ending a sentence or in a colon stays a line",
       "Status 0: all ran.\nStatus 2: not understood.\nUsage:\nclickloom\n",
       "Status 0: all ran.\nStatus 2: not understood.\nUsage:\nclickloom"},
      {"a row's description joins behind its term",
       "  --play N FILE   load FILE, play it\n                  N times\n  --stop          stop\n",
       "--play N FILE \u2013 load FILE, play it N times\n--stop \u2013 stop"},
      {"an indented line loses its indent", "Usage: clickloom [FILE]\n       clickloom --stop\n",
       "Usage: clickloom [FILE]\nclickloom --stop"},
      {"empty lines stay, one each, and none at the ends", "\nOne.\n\n\nTwo.\n\n", "One.\n\nTwo."},
      {"prose after a row starts a line of its own", "  --help   show this\nNext.\n",
       "--help \u2013 show this\nNext."},
      {"a version is left as it is", "Clickloom 1.0\n", "Clickloom 1.0"},
  };
  // Every row runs even after one fails; the label tells which layout rule broke.
  for (const Case& c : cases) EXPECT_EQ(forms::BoxText(c.console), c.box) << c.what;
}

}  // namespace
