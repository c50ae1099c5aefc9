/*
 * Turns the program's arguments into one Request and writes the texts that answer --help,
 * --version, --check and a mistake. Read goes through the arguments from left to right, collecting
 * the file, the passes and --stop, and judges only after the loop whether they go together, so
 * FILE may stand before or after "--play N". Nothing is printed, opened or played here: a mistake
 * also goes back as a value, a Request of kind UsageError whose error text UsageErrorText can
 * frame.
 */
#include "clickloom/core/command_line.hpp"

#include "clickloom/core/repeat_count.hpp"

namespace command_line {
namespace {

constexpr const char* kUsage =
    "Usage: clickloom [FILE] | --play N FILE | --stop | --check | --help | --version";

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

// A lone "-" is too short to be an option, so Read takes it as a file name.
bool is_option(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

// What is met first settles the answer: "--stop --help" gives Help, but "--bogus --help" is a
// usage error, because the unknown option ends the loop before --help is reached.
Request Read(const std::vector<std::string>& arguments) {
  Request request;
  // Kept as text until the loop is over. No value means no --play, while "--play=" gives an empty
  // text, which counts as given and is refused as a number further down.
  std::optional<std::string> passes;
  bool options_ended = false;
  bool stop = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options_ended && is_option(argument)) {
      if (argument == "--help") return of_kind(Request::Kind::Help);
      if (argument == "--version") return of_kind(Request::Kind::Version);
      if (argument == "--check") return of_kind(Request::Kind::Check);
      if (argument == "--") {
        options_ended = true;
      } else if (argument == "--stop") {
        stop = true;
      } else if (argument == "--play" || argument.starts_with("--play=")) {
        if (passes) return usage_error("--play is given twice");
        if (argument != "--play") {
          passes = argument.substr(argument.find('=') + 1);
        } else if (i + 1 < arguments.size()) {
          // The next argument is taken whatever it looks like: in "--play --stop" the text
          // "--stop" becomes N and is then refused as a number.
          passes = arguments[++i];
        } else {
          return usage_error("--play needs a number of passes");
        }
      } else {
        return usage_error("unknown option '" + argument + "'");
      }
    } else if (request.file.empty()) {
      // An empty request.file stands for "no file yet", so an empty name let through here would
      // allow a second file to take its place unnoticed.
      if (argument.empty()) return usage_error("the file name is empty");
      request.file = argument;
    } else {
      return usage_error("more than one file: '" + request.file + "' and '" + argument + "'");
    }
  }
  if (stop) {
    if (passes || !request.file.empty()) return usage_error("--stop takes nothing more");
    return of_kind(Request::Kind::Stop);
  }
  if (!passes) return request;

  const repeat_count::Answer answer = repeat_count::ReadRepeatCount(*passes);
  // Zero and negative numbers can be read as a Count, so the lower limit is tested here; the upper
  // one comes from the reader's 32-bit range.
  if (answer.kind != repeat_count::Answer::Kind::Count || answer.count < 1) {
    return usage_error("--play takes a whole number of passes from 1 to 2,147,483,647, not '" +
                       *passes + "'");
  }
  if (request.file.empty()) return usage_error("--play needs the FILE to play");
  request.kind = Request::Kind::Play;
  request.passes = answer.count;
  return request;
}

// The limits and exit statuses are plain text here, so a change to Read or to the header's
// constants has to be repeated by hand, and a new option also belongs in kUsage.
std::string HelpText() {
  return "Usage: clickloom [FILE]\n"
         "       clickloom --play N FILE\n"
         "       clickloom --stop\n"
         "       clickloom --check\n"
         "       clickloom --help | --version\n"
         "Replays a list of mouse clicks and pauses, made and saved in its window.\n"
         "\n"
         "  FILE            open the window with this action list loaded\n"
         "  --play N FILE   load FILE, play it N times over (1 to 2,147,483,647) in the\n"
         "                  window, then end; nothing waits for a person: what cannot\n"
         "                  start goes to standard error\n"
         "  --stop          stop every playback of this desktop session, as Esc does\n"
         "  --check         show how clicks reach this desktop and what stops them\n"
         "  --              what follows is a FILE, even when it starts with -\n"
         "  --help          show this help and end\n"
         "  --version       show the version and end\n"
         "\n"
         "While a playback runs, Esc stops it, with or without Shift, Ctrl or Alt,\n"
         "whichever window has the keyboard; one Esc stops every playback of the\n"
         "session. The window's title says when another program holds Esc, and\n"
         "where the desktop lets no program take it, that clickloom --stop stops.\n"
         "\n"
         "Exit status of --play: 0 when every pass ran, 1 when FILE could not be\n"
         "loaded, 3 when the playback was stopped or the window was closed before\n"
         "its last pass, 4 when clicks cannot be sent: the display could not be\n"
         "opened, or the list would click on a desktop where no program may click.\n"
         "Exit status of --stop: 0 when a playback was stopped, 1 when none was\n"
         "playing, 4 when the display could not be opened.\n"
         "Exit status of --check: 0 when clicks can be sent, 4 when not.\n"
         "Exit status 2: the command line was not understood.\n";
}

std::string VersionText() { return "Clickloom 1.0\n"; }

std::string CheckText(const DesktopPaths& paths) {
  // The brackets hold the reason when there is no click path, and otherwise the consent, if there
  // is any.
  const std::string clicks = paths.clicks.empty()    ? "none (" + paths.no_clicks + ")"
                             : paths.consent.empty() ? paths.clicks
                                                     : paths.clicks + " (" + paths.consent + ")";
  return "session: " + paths.session + "\nclicks: " + clicks + "\nstop: " + paths.stop +
         "\nposiscope sees the pointer: " + paths.pointer + "\n";
}

std::string UsageErrorText(const std::string& error) {
  return "clickloom: " + error + "\n" + kUsage + "\n";
}

}  // namespace command_line
