/*
 * Runs the mover as a child process and owns its handle until destruction; when the start fails
 * the handle stays 0 and there is nothing to end.
 */
#include <string>

#include "bench/outside_pointer_mover.hpp"
#include "platform/desktop.hpp"
#include "platform/win32/win32_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace bench {

OutsidePointerMover::OutsidePointerMover(int y) {
  const std::string mover =
      desktop::ProgramPath(desktop::ProgramDirectory(), "bench_pointer_mover");
  // The quotes keep a path with spaces in one piece. CreateProcessW may write into the line, hence
  // a mutable string.
  std::wstring line = L"\"" + win32_backend::widen(mover) + L"\" " + std::to_wstring(y);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return;
  }
  CloseHandle(process.hThread);
  process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

OutsidePointerMover::~OutsidePointerMover() {
  if (!moving()) return;
  const auto process = reinterpret_cast<HANDLE>(process_);
  TerminateProcess(process, 0);
  // TerminateProcess returns before the process has ended.
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

}  // namespace bench
