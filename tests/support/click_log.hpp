// What the click recorder saw, read back from its output.
#pragma once

#include <string>
#include <vector>

namespace tests {

struct Click {
  int button = 0;  // 1 left, 3 right
  int x = 0;       // where the press landed, root coordinates
  int y = 0;
  double pressed = 0;    // the X server's time, seconds
  double released = -1;  // -1: no release seen
  // How long the cursor had stood still before the press: since the last
  // motion or the previous release, whichever came later.
  double settle = 0;
};

// Every click of the recorder's output, in order.
std::vector<Click> read_clicks(const std::string& path);

}  // namespace tests
