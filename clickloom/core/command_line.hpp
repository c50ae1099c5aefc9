// What the main program's command line asks for:
//   clickloom                  the window, as always
//   clickloom FILE             the window with FILE loaded
//   clickloom --play N FILE    FILE loaded and played N times, then the end
//   clickloom --stop           every playback of the desktop session stopped
//   clickloom --check          how clicks reach this desktop, then the end
//   clickloom --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace command_line {

// The program's exit statuses.
inline constexpr int kAllPassesRan = 0;
inline constexpr int kNotLoaded = 1;
inline constexpr int kUsageError = 2;
inline constexpr int kStopped = 3;
// --play, --check: clicks cannot be sent (the display could not be opened,
// or no program may click on this desktop, or the desktop ended its remote
// control during the playback).
inline constexpr int kNoClickPath = 4;
// --stop: the display could not be opened.
inline constexpr int kNoDesktop = 4;
// --stop: none of the session's programs was playing.
inline constexpr int kNothingStopped = 1;

struct Request {
  enum class Kind { Window, Play, Stop, Help, Version, Check, UsageError } kind = Kind::Window;
  std::string file;         // Window: empty for none
  std::int32_t passes = 0;  // Play
  std::string error;        // UsageError: what was not understood
};

// Reads the arguments after the program's name, left to right: --help and
// --version answer at once; "--" ends the options; N is read as the answer
// to Start Loop's prompt is, and must lie from 1 to 2,147,483,647.
Request Read(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();
// The lines of --check: each of the desktop's paths by name.
struct DesktopPaths {
  std::string session, clicks, no_clicks, stop, pointer, consent;
};
std::string CheckText(const DesktopPaths& paths);
// The error and the usage line, for standard error.
std::string UsageErrorText(const std::string& error);

}  // namespace command_line
