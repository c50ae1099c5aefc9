// Posiscope's figures on Windows (run under Wine by scripts/bench), as on
// GTK: how many new positions a second its X label draws while the pointer
// keeps moving, and the CPU share of its window thread with the pointer
// still and moving; beside each, under Wine, the share of Wine's own
// server, which does part of every window call's work. The references, in
// the same session: a bare 10 ms timer's ticks a second and its CPU shares,
// with the pointer still and moving. The messages are pumped as the
// program's own loop does. Figure names start with "win32_". One JSON line
// per figure.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/figures.hpp"
#include "bench/pointer_mover.hpp"
#include "platform/win32/win32_forms.hpp"
#include "posiscope/form1.hpp"

namespace {

using bench::MonotonicSeconds;
using bench::PrintFigure;
using bench::ThreadCpuSeconds;

// Whether a process's environment, NUL-separated as in /proc/<pid>/environ,
// holds `entry`.
bool environment_holds(const std::string& environment, const std::string& entry) {
  return environment.rfind(entry + '\0', 0) == 0 ||
         environment.find('\0' + entry + '\0') != std::string::npos;
}

std::string file_text(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      text.append(buffer, read);
    }
    std::fclose(file);
  }
  return text;
}

// The /proc/<pid>/stat of this session's Wine server, seen through Wine's
// view of the Linux file system (its Z: drive): other sessions may run
// servers of their own, so it is the one started with this program's Wine
// prefix where WINEPREFIX names one, the first one found otherwise. Empty
// where there is no such server.
std::string find_wine_server_stat() {
  char prefix[MAX_PATH] = {};
  const bool named = GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH) > 0;
  const std::string prefix_entry = std::string("WINEPREFIX=") + prefix;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return "";
  std::string stat;
  do {
    const std::string folder = std::string("Z:\\proc\\") + found.cFileName;
    if (file_text(folder + "\\comm").rfind("wineserver", 0) == 0 &&
        (!named || environment_holds(file_text(folder + "\\environ"), prefix_entry))) {
      stat = folder + "\\stat";
    }
  } while (stat.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return stat;
}

// The CPU seconds this session's Wine server has used; negative where there
// is none.
double wine_server_seconds() {
  static const std::string path = find_wine_server_stat();
  const std::string stat = path.empty() ? "" : file_text(path);
  unsigned long user = 0, system = 0;
  // Fields 14 and 15: user and system time in clock ticks (100 a second).
  const int read = std::sscanf(
      stat.c_str(), "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system);
  return read == 2 ? static_cast<double>(user + system) / 100 : -1;
}

// The program's message loop (GetMessage and the forms' dispatch), ended
// after `seconds` by a thread timer of its own.
void pump_messages(double seconds) {
  const UINT_PTR end = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && !message.hwnd && message.wParam == end) break;
    win32_backend::dispatch_message(message);
  }
  KillTimer(nullptr, end);
}

struct Shares {
  double thread;
  double wine_server;  // negative where there is none
  double wall_seconds;
};

// Pumps the messages for `seconds`: the window thread's CPU share, and the
// Wine server's.
Shares pump_cpu_shares(double seconds) {
  const double cpu = ThreadCpuSeconds();
  const double server = wine_server_seconds();
  const double start = MonotonicSeconds();
  pump_messages(seconds);
  const double wall = MonotonicSeconds() - start;
  const double server_after = wine_server_seconds();
  return {100 * (ThreadCpuSeconds() - cpu) / wall,
          server < 0 || server_after < 0 ? -1 : 100 * (server_after - server) / wall, wall};
}

struct Samples {
  std::vector<double> thread, server;
  void add(const Shares& shares) {
    thread.push_back(shares.thread);
    if (shares.wine_server >= 0) server.push_back(shares.wine_server);
  }
  void print(const std::string& name) const {
    PrintFigure(name, "%", thread);
    if (!server.empty()) PrintFigure(name + "_wineserver", "%", server);
  }
};

int ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

// Counts the positions a label draws: a static control asks its parent for
// its colours (WM_CTLCOLORSTATIC) each time it draws its text, whether on
// WM_PAINT or at once when its text is set. A drawing counts when its text
// differs from the one drawn before.
struct DrawWatch {
  HWND label = nullptr;
  WNDPROC form_procedure = nullptr;
  std::wstring last_drawn;
  int new_positions = 0;
};
DrawWatch draw_watch;

LRESULT CALLBACK watching_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lparam) == draw_watch.label) {
    wchar_t text[32] = {};
    GetWindowTextW(draw_watch.label, text, 32);
    if (draw_watch.last_drawn != text) ++draw_watch.new_positions;
    draw_watch.last_drawn = text;
  }
  return CallWindowProcW(draw_watch.form_procedure, window, message, wparam, lparam);
}

// The window of the form's label: the one that shows a caption of our own.
HWND label_window(Form1& form, forms::Label& label) {
  const std::string caption = label.Caption();
  label.SetCaption("watched label");
  HWND window = FindWindowExW(static_cast<HWND>(form.hWnd()), nullptr, L"STATIC", L"watched label");
  label.SetCaption(caption);
  return window;
}

// The reference: a bare 10 ms timer's CPU shares, and its ticks a second.
void run_bare_timer(double seconds, int runs, Samples& cpu, std::vector<double>& ticks_a_second) {
  for (int run = 0; run < runs; ++run) {
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, count_tick);
    const Shares shares = pump_cpu_shares(seconds);
    KillTimer(nullptr, timer);
    cpu.add(shares);
    ticks_a_second.push_back(ticks / shares.wall_seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const double seconds = quick ? 1 : 10;
  const int runs = quick ? 1 : 3;
  const auto move_pointer = [](int x, int y) { SetCursorPos(x, y); };

  Samples timer_cpu, timer_moving_cpu, still_cpu, moving_cpu;
  std::vector<double> timer_ticks, updates;
  // Wine starts its own services beside the first program of a session,
  // whose work in its server would count against the first runs.
  pump_messages(3);
  run_bare_timer(seconds, runs, timer_cpu, timer_ticks);
  {
    bench::PointerMover mover(move_pointer);
    run_bare_timer(seconds, runs, timer_moving_cpu, timer_ticks);
  }

  Form1 form;
  form.Show();
  HWND form_window = static_cast<HWND>(form.hWnd());
  draw_watch.label = label_window(form, form.lblXpos);
  draw_watch.form_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(form_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watching_procedure)));
  pump_cpu_shares(0.5);  // shown and settled
  for (int run = 0; run < runs; ++run) still_cpu.add(pump_cpu_shares(seconds));
  {
    bench::PointerMover mover(move_pointer);
    for (int run = 0; run < runs; ++run) moving_cpu.add(pump_cpu_shares(seconds));
    for (int run = 0; run < runs; ++run) {
      draw_watch.new_positions = 0;
      const double wall_seconds = pump_cpu_shares(seconds).wall_seconds;
      updates.push_back(draw_watch.new_positions / wall_seconds);
    }
  }
  SetWindowLongPtrW(form_window, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(draw_watch.form_procedure));
  if (!draw_watch.label) updates.clear();  // no label found: nothing was watched
  PrintFigure("win32_posiscope_updates", "/s", updates);
  PrintFigure("win32_posiscope_updates_timer", "/s", timer_ticks);
  still_cpu.print("win32_posiscope_cpu_still");
  moving_cpu.print("win32_posiscope_cpu_moving");
  timer_cpu.print("win32_posiscope_cpu_timer");
  timer_moving_cpu.print("win32_posiscope_cpu_timer_moving");
  return bench::EveryFigurePrinted("bench_posiscope_win32");
}
