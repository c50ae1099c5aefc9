// The fault tests' own read(): it takes the place of the C library's in
// this program (a definition in the program comes before the library's), so
// the storage code meets real error returns through its real calls.
#include "tests/faults/read_failures.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
std::atomic<int> reads_left{-1};  // -1: not armed
std::atomic<void (*)()> change_before_read{nullptr};
}  // namespace

namespace faults {
void fail_reads_after(int reads) { reads_left = reads; }
void stop_failing_reads() { reads_left = -1; }
void before_next_read(void (*change)()) { change_before_read = change; }
}  // namespace faults

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  if (void (*change)() = change_before_read.exchange(nullptr)) change();
  const int left = reads_left;
  if (left == 0) {
    errno = EIO;
    return -1;
  }
  if (left > 0) reads_left = left - 1;
  return syscall(SYS_read, fd, buffer, size);
}
