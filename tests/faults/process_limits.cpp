#include "tests/faults/process_limits.hpp"

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace faults {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void become_unprivileged() {
  if (geteuid() != 0) return;
  become_user(kNobody);
}

void become_user(unsigned id) {
  if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) {
    throw std::runtime_error("cannot become user " + std::to_string(id));
  }
}

void limit_file_size(std::size_t bytes) {
  // SIGXFSZ keeps its default: a write beyond the limit must not end the program.
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file sizes");
}

}  // namespace faults
