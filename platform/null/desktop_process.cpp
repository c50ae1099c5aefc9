// The headless program folder and program start: a folder the test may set,
// and every start logged.
#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

std::string ProgramDirectory() { return null_backend::state().program_directory; }

std::string ProgramPath(std::string_view directory, std::string_view name) {
  return std::string(directory) + "\\" + std::string(name) + ".exe";
}

std::uint32_t StartProgram(const std::string& path, int show_command) {
  auto& s = null_backend::state();
  s.started.push_back({path, show_command});
  return s.start_fails ? 0 : static_cast<std::uint32_t>(1000 + s.started.size());
}

}  // namespace desktop
