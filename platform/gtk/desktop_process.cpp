// The program's own directory and the start of another program, detached
// in a session of its own so that it outlives this one and its terminal.
#include <glib.h>
#include <unistd.h>

#include <climits>

#include "platform/desktop.hpp"

namespace desktop {

std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return {};
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));  // the root folder as ""
}

std::string ProgramPath(std::string_view directory, std::string_view name) {
  return std::string(directory) + "/" + std::string(name);
}

// Every X window opens shown and focused: the show command needs no mapping.
std::uint32_t StartProgram(const std::string& path, int) {
  gchar* argv[] = {const_cast<gchar*>(path.c_str()), nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  // GLib reaps the child for us (it forks twice), and setsid in the child
  // leaves this program's session and terminal behind.
  const gboolean started = g_spawn_async(
      nullptr, argv, nullptr, G_SPAWN_DEFAULT, [](gpointer) { setsid(); }, nullptr, &pid, &error);
  if (!started) {
    g_error_free(error);
    return 0;
  }
  return static_cast<std::uint32_t>(pid);
}

}  // namespace desktop
