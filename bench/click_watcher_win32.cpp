// The Windows watcher: bench_click_watcher.exe, run beside the measured
// program with a pipe on each side; closing its input stops it.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench/click_watcher.hpp"

namespace bench {

struct ClickWatcher::Impl {
  // The order matters: closing the input tells the watcher to end, and closing the output makes a
  // write it is blocked on fail, so that the wait that follows can finish. The wait gives up after
  // 5 seconds.
  ~Impl() {
    if (input) CloseHandle(input);
    if (output) std::fclose(output);
    if (process) {
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  HANDLE process = nullptr;
  HANDLE input = nullptr;  // the watcher's standard input, ours to close
  std::FILE* output = nullptr;
};

namespace {

std::wstring watcher_path() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring own(path, length);
  // Keeps the folder of the running program with its last separator. Without a separator, npos + 1
  // wraps to 0 and the bare file name is left.
  return own.substr(0, own.find_last_of(L"\\/") + 1) + L"bench_click_watcher.exe";
}

}  // namespace

ClickWatcher::ClickWatcher() : impl_(std::make_unique<Impl>()) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE child_in = nullptr, child_out = nullptr, our_out = nullptr;
  if (!CreatePipe(&child_in, &impl_->input, &inherited, 0) ||
      !CreatePipe(&our_out, &child_out, &inherited, 0)) {
    throw std::runtime_error("no pipe");
  }
  // Both pipes were created inheritable, so our ends are taken out again. A watcher that inherited
  // the writing end of its own input would never see that input end, and would not stop.
  SetHandleInformation(impl_->input, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(our_out, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  // The quotes keep a path with spaces in one piece. The string is not const because
  // CreateProcessW may write into the command line.
  std::wstring command = L"\"" + watcher_path() + L"\"";
  const bool ran = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &started);
  // With our copy of the child's output end still open, reading would never reach the end of the
  // output.
  CloseHandle(child_in);
  CloseHandle(child_out);
  if (ran) {
    impl_->process = started.hProcess;
    CloseHandle(started.hThread);
  }
  // The stream takes over the handle, so fclose() in ~Impl closes the pipe as well.
  impl_->output = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(our_out), 0), "r");
  char line[128];
  if (!ran || std::fgets(line, sizeof line, impl_->output) == nullptr ||
      std::strncmp(line, "ready", 5) != 0) {
    // impl_ is already constructed, so its destructor cleans up although ~ClickWatcher does not
    // run.
    throw std::runtime_error("the click watcher did not start");
  }
}

ClickWatcher::~ClickWatcher() = default;

std::vector<double> ClickWatcher::MoveToPressMilliseconds() {
  // Makes the watcher print what it recorded and end. Clearing the handle keeps ~Impl from closing
  // it twice.
  CloseHandle(impl_->input);
  impl_->input = nullptr;
  std::vector<double> delays;
  double last_move = -1;
  char line[128];
  while (std::fgets(line, sizeof line, impl_->output) != nullptr) {
    int a = 0, b = 0;
    double ms = 0;
    if (std::sscanf(line, "motion %d %d %lf", &a, &b, &ms) == 3) {
      // A move at 1000.0 and a press at 1200.5 give 200.5. Presses before the first move are left
      // out, as last_move is still -1.
      last_move = ms;
    } else if (std::sscanf(line, "press %d %lf", &a, &ms) == 2 && last_move >= 0) {
      delays.push_back(ms - last_move);
    }
  }
  return delays;
}

}  // namespace bench
