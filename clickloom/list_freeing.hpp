// Frees the action lists that the window replaced. Under Wine a million
// entries take longer to free than the window may take to answer, so the
// Windows build frees a long list on a thread of its own once the views show
// its successor; elsewhere a list is freed at once.
#pragma once

#include "clickloom/core/action_list.hpp"

class ListFreeing {
 public:
  ListFreeing() = default;
  ~ListFreeing();  // waits until the last list is freed
  ListFreeing(const ListFreeing&) = delete;
  ListFreeing& operator=(const ListFreeing&) = delete;

  void Free(ActionList old);

 private:
  // The thread freeing the last long list, if any; unused where lists are freed at once.
  [[maybe_unused]] void* thread_ = nullptr;
};
