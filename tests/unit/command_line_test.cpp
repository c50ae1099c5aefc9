/*
 * Checks how an argument list becomes a request, and the texts shown for usage errors and help.
 * Read gives back one Request whose kind says what to do; file and passes carry the details, and
 * error is filled in for a usage error. The tables pin down the order of reading: arguments are
 * taken from the left, so what comes first can settle the answer before the rest is looked at.
 * Nothing here opens a file or plays a list.
 */
#include "clickloom/core/command_line.hpp"

#include <gtest/gtest.h>

namespace {

using command_line::Read;
using Kind = command_line::Request::Kind;
using Arguments = std::vector<std::string>;

// File and options may come in either order, and "--" turns what follows into a file name even if
// it looks like an option. Commas in the count are dropped, so "2,000" gives 2000.
TEST(CommandLine, ReadsWhatItUnderstands) {
  struct Case {
    Arguments arguments;
    Kind kind;
    std::string file;
    // Stays 0 for every kind but Play, whose count starts at 1. The largest count, 2147483647, is
    // the most this type holds.
    std::int32_t passes;
  };
  // Help, Version and Check ignore what follows them, so the file given after --check is not kept.
  // Stop does not: the refusals below include "--stop list.cla".
  const Case cases[] = {
      {{}, Kind::Window, "", 0},
      {{"list.cla"}, Kind::Window, "list.cla", 0},
      {{"-"}, Kind::Window, "-", 0},  // a file named "-"
      {{"--", "--help"}, Kind::Window, "--help", 0},
      {{"--play", "2", "list.cla"}, Kind::Play, "list.cla", 2},
      {{"list.cla", "--play", "2,000"}, Kind::Play, "list.cla", 2000},
      {{"--play=3", "list.cla"}, Kind::Play, "list.cla", 3},
      {{"--play", "2,147,483,647", "l.cla"}, Kind::Play, "l.cla", 2147483647},
      {{"--play", "2", "--", "-odd.cla"}, Kind::Play, "-odd.cla", 2},
      {{"--help"}, Kind::Help, "", 0},
      {{"--version", "--bogus"}, Kind::Version, "", 0},  // answered before the rest is read
      {{"list.cla", "--help"}, Kind::Help, "", 0},
      {{"--stop"}, Kind::Stop, "", 0},
      {{"--", "--stop"}, Kind::Window, "--stop", 0},
      {{"--check", "list.cla"}, Kind::Check, "", 0},
  };
  for (const Case& each : cases) {
    const command_line::Request request = Read(each.arguments);
    // The cases have no label, so the printed arguments identify the one that failed.
    const std::string shown = ::testing::PrintToString(each.arguments);
    EXPECT_EQ(request.kind, each.kind) << shown << ": " << request.error;
    EXPECT_EQ(request.file, each.file) << shown;
    EXPECT_EQ(request.passes, each.passes) << shown;
  }
}

// The argument after --play is always taken as its count, so "-1" is reported as a bad number and
// not as an unknown option. 2147483648 is one more than the count can hold. "--bogus --help" fails
// where "--version --bogus" does not, because the first argument decides.
TEST(CommandLine, RefusesWhatItDoesNotUnderstandAndSaysWhat) {
  const std::pair<Arguments, std::string> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--display=:1"}, "unknown option '--display=:1'"},  // GTK reads none either
      {{"a.cla", "b.cla"}, "more than one file: 'a.cla' and 'b.cla'"},
      {{""}, "the file name is empty"},
      {{"--play"}, "--play needs a number of passes"},
      {{"--play", "2"}, "--play needs the FILE to play"},
      {{"--play", "three", "list.cla"}, "not 'three'"},
      {{"--play", "", "list.cla"}, "not ''"},
      {{"--play", "1.5", "list.cla"}, "not '1.5'"},
      // The count's range is named wherever it is left.
      {{"--play", "0", "list.cla"}, "from 1 to 2,147,483,647, not '0'"},
      {{"--play", "-1", "list.cla"}, "from 1 to 2,147,483,647, not '-1'"},
      {{"--play", "2147483648", "list.cla"}, "from 1 to 2,147,483,647, not '2147483648'"},
      {{"--stop", "list.cla"}, "--stop takes nothing more"},
      {{"--play", "2", "list.cla", "--stop"}, "--stop takes nothing more"},
      {{"--play", "1", "--play", "2", "list.cla"}, "--play is given twice"},
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
  };
  for (const auto& [arguments, error] : cases) {
    const command_line::Request request = Read(arguments);
    EXPECT_EQ(request.kind, Kind::UsageError) << ::testing::PrintToString(arguments);
    // The table holds only the telling part of each message, so this searches for it instead of
    // comparing the whole.
    EXPECT_NE(request.error.find(error), std::string::npos) << request.error;
  }
}

TEST(CommandLine, UsageErrorNamesTheProgramTheErrorAndTheUsage) {
  EXPECT_EQ(command_line::UsageErrorText("unknown option '-x'"),
            "clickloom: unknown option '-x'\n"
            "Usage: clickloom [FILE] | --play N FILE | --stop | --check | --help | --version\n");
}

// Every form of the command line is in the usage line and in the synopsis
// that opens the help, before its first paragraph.
TEST(CommandLine, UsageAndSynopsisNameEveryForm) {
  const std::string usage = command_line::UsageErrorText("x");
  const std::string help = command_line::HelpText();
  // The cut relies on the first paragraph starting with "Replays" on a new line. Without a match,
  // substr would take the whole help, and a form named only further down would pass.
  const std::string synopsis = help.substr(0, help.find("\nReplays"));
  for (const char* form : {"[FILE]", "--play N FILE", "--stop", "--check", "--help", "--version"}) {
    EXPECT_NE(usage.find(form), std::string::npos) << form;
    EXPECT_NE(synopsis.find(form), std::string::npos) << form;
  }
}

}  // namespace
