#include "bench/figures.hpp"

#include <chrono>
#include <cstdio>

namespace bench {

void PrintFigure(const std::string& figure, const std::string& unit,
                 const std::vector<double>& samples) {
  std::printf("{\"figure\": \"%s\", \"unit\": \"%s\", \"samples\": [", figure.c_str(),
              unit.c_str());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::printf("%s%.9g", i == 0 ? "" : ", ", samples[i]);
  }
  std::printf("]}\n");
  std::fflush(stdout);
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bench
