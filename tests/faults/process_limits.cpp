#include "tests/faults/process_limits.hpp"

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>

namespace faults {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void become_unprivileged() {
  if (geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    throw std::runtime_error("cannot give up root");
  }
}

void limit_file_size(std::size_t bytes) {
  // SIGXFSZ keeps its default: a write beyond the limit must not end the program.
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file sizes");
}

}  // namespace faults
