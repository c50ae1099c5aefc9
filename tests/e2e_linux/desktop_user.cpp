/*
 * Turns user actions into runs of command-line tools: xdotool for input and window search,
 * xwininfo and xprop for facts about windows. Results come back as printed text, which words_of,
 * sscanf or atoi picks apart where a value is needed. The two window waits poll windows_titled
 * every 0.05 s against a steady clock, so a change of the system time does not affect them. No
 * state is kept here between calls; a window is passed around as the id text that xdotool printed.
 */
#include "tests/e2e_linux/desktop_user.hpp"

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/support/child_process.hpp"

namespace e2e {
namespace {

std::string xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  return tests::run_and_read(arguments);
}

// Splits at any run of whitespace, line breaks included. Empty text gives an empty list, which is
// how windows_titled reports no match.
std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

// No --sync: it would wait for ever when the pointer is already there, and
// the server takes the move before a click sent after it in any case.
void move_to(Point point) {
  xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y)});
}

void click_at(Point point, int button) {
  // Move and click go in one xdotool run, in that order, so the click lands at the new place.
  xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click",
           std::to_string(button)});
}

void type_text(const std::string& text, int delay_ms) {
  xdotool({"type", "--delay", std::to_string(delay_ms), text});
}

void press_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  xdotool(arguments);
}

void focus_window_under_pointer() {
  const std::string location = xdotool({"getmouselocation", "--shell"});
  const std::size_t window = location.find("WINDOW=");
  if (window == std::string::npos) return;
  // The 7 skips "WINDOW=", and the first word ends at the line break: "WINDOW=123" gives "123".
  xdotool({"windowfocus", words_of(location.substr(window + 7)).front()});
}

std::vector<std::string> windows_titled(const std::string& title) {
  // The anchors keep "Save As" from also matching "Save As Copy"; the title itself is read as a
  // regular expression.
  return words_of(xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}));
}

std::string wait_for_window(const std::string& title, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<std::string> found = windows_titled(title);
    if (!found.empty()) return found.back();
    pause_for(0.05);
  }
  return {};
}

bool wait_for_no_window(const std::string& title, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Searches before it checks the time, so even a limit of 0 gets one look.
  while (!windows_titled(title).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pause_for(0.05);
  }
  return true;
}

Point client_origin(const std::string& window) {
  // xwininfo's absolute corner is the client area's, also inside a
  // window manager's frame (where xdotool's geometry counts the frame twice).
  const std::string info = tests::run_and_read({"xwininfo", "-id", window});
  Point origin;
  std::sscanf(info.c_str() + info.find("Absolute upper-left X:"), "Absolute upper-left X: %d",
              &origin.x);
  std::sscanf(info.c_str() + info.find("Absolute upper-left Y:"), "Absolute upper-left Y: %d",
              &origin.y);
  return origin;
}

int window_pid(const std::string& window) {
  // atoi gives 0 when the output does not start with a number.
  return std::atoi(xdotool({"getwindowpid", window}).c_str());
}

std::string window_property(const std::string& window, const std::string& property) {
  return tests::run_and_read({"xprop", "-id", window, property});
}

std::string root_property(const std::string& property) {
  return tests::run_and_read({"xprop", "-root", property});
}

void pause_for(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace e2e
