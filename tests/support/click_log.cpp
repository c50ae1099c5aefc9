/*
 * Turns the recorder's log into clicks in one pass: a press appends a click, a release completes
 * the latest click if the button matches, and motions and releases restart the clock that `settle`
 * is measured by.
 */
#include "tests/support/click_log.hpp"

#include <fstream>
#include <sstream>

namespace tests {

std::vector<Click> read_clicks(const std::string& path) {
  std::ifstream in(path);
  std::vector<Click> clicks;
  double last_still = 0;  // when the cursor last moved or a button came up
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    int button = 0;
    int x = 0;
    int y = 0;
    unsigned long time_ms = 0;
    if (kind == "motion") {
      words >> x >> y >> time_ms;
    } else if (kind == "press" || kind == "release") {
      words >> button >> x >> y >> time_ms;
    } else {
      continue;
    }
    const double seconds = static_cast<double>(time_ms) / 1000.0;
    if (kind == "press") {
      // A motion at 1000 ms and a press at 1250 ms give a settle of 0.25; with no motion or
      // release before it, a press is measured from time 0.
      clicks.push_back({button, x, y, seconds, -1, seconds - last_still});
    } else if (kind == "release" && !clicks.empty() && clicks.back().button == button) {
      clicks.back().released = seconds;
    }
    if (kind != "press") last_still = seconds;
  }
  return clicks;
}

}  // namespace tests
