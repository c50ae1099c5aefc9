#include "clickloom/core/command_line.hpp"

#include "clickloom/core/repeat_count.hpp"

namespace command_line {
namespace {

constexpr const char* kUsage =
    "Usage: clickloom [FILE] | clickloom --play N FILE | clickloom --help";

Request of_kind(Request::Kind kind) {
  Request request;
  request.kind = kind;
  return request;
}

Request usage_error(std::string error) {
  Request request = of_kind(Request::Kind::UsageError);
  request.error = std::move(error);
  return request;
}

bool is_option(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

Request Read(const std::vector<std::string>& arguments) {
  Request request;
  std::optional<std::string> passes;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options_ended && is_option(argument)) {
      if (argument == "--help") return of_kind(Request::Kind::Help);
      if (argument == "--version") return of_kind(Request::Kind::Version);
      if (argument == "--check") return of_kind(Request::Kind::Check);
      if (argument == "--") {
        options_ended = true;
      } else if (argument == "--play" || argument.starts_with("--play=")) {
        if (passes) return usage_error("--play is given twice");
        if (argument != "--play") {
          passes = argument.substr(argument.find('=') + 1);
        } else if (i + 1 < arguments.size()) {
          passes = arguments[++i];
        } else {
          return usage_error("--play needs a number of passes");
        }
      } else {
        return usage_error("unknown option '" + argument + "'");
      }
    } else if (request.file.empty()) {
      if (argument.empty()) return usage_error("the file name is empty");
      request.file = argument;
    } else {
      return usage_error("more than one file: '" + request.file + "' and '" + argument + "'");
    }
  }
  if (!passes) return request;

  const repeat_count::Answer answer = repeat_count::ReadRepeatCount(*passes);
  if (answer.kind != repeat_count::Answer::Kind::Count) {
    return usage_error("--play takes a whole number of passes, such as 3 or 2,000,000,000, not '" +
                       *passes + "'");
  }
  if (request.file.empty()) return usage_error("--play needs the FILE to play");
  request.kind = Request::Kind::Play;
  request.passes = answer.count;
  return request;
}

std::string HelpText() {
  return "Usage: clickloom [FILE]\n"
         "       clickloom --play N FILE\n"
         "Replays a list of mouse clicks and pauses, made and saved in its window.\n"
         "\n"
         "  FILE            open the window with this action list loaded\n"
         "  --play N FILE   load FILE, play it N times over in the window, then end\n"
         "  --check         show how clicks reach this desktop and what stops them\n"
         "  --help          show this help and end\n"
         "  --version       show the version and end\n"
         "\n"
         "Exit status of --play: 0 when every pass ran, 1 when FILE could not be\n"
         "loaded, 3 when the playback was stopped before its last pass, 4 when\n"
         "the list would click on a desktop where no program may click.\n"
         "Exit status of --check: 0 when clicks can be sent, 4 when not.\n"
         "Exit status 2: the command line was not understood.\n";
}

std::string VersionText() { return "Clickloom 1.0\n"; }

std::string CheckText(const DesktopPaths& paths) {
  const std::string clicks = paths.clicks.empty() ? "none (" + paths.no_clicks + ")" : paths.clicks;
  return "session: " + paths.session + "\nclicks: " + clicks + "\nstop: " + paths.stop +
         "\nposiscope sees the pointer: " + paths.pointer + "\n";
}

std::string UsageErrorText(const std::string& error) {
  return "clickloom: " + error + "\n" + kUsage + "\n";
}

}  // namespace command_line
