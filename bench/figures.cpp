/*
 * Writes each figure to standard output as one JSON line and flushes it at once, so figures
 * already printed survive a later crash, and gives the runs their clock and folders.
 */
#include "bench/figures.hpp"

#include <chrono>
#include <cstdio>
#include <random>

namespace bench {

void PrintFigure(const std::string& figure, const std::string& unit,
                 const std::vector<double>& samples) {
  std::printf("{\"figure\": \"%s\", \"unit\": \"%s\", \"samples\": [", figure.c_str(),
              unit.c_str());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Nine significant digits: 12345.678901234 prints as 12345.6789. Without samples the array is
    // empty, [].
    std::printf("%s%.9g", i == 0 ? "" : ", ", samples[i]);
  }
  std::printf("]}\n");
  std::fflush(stdout);
}

int EveryFigurePrinted(const char* program) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: every figure printed\n", program);
  return 0;
}

std::filesystem::path NewFolder(const std::string& prefix) {
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bench
