// A long list freed by a thread of its own; one at a time.
#include <windows.h>

#include "clickloom/list_freeing.hpp"

namespace {

// Below this a list frees in about a millisecond: no thread for it.
constexpr int kEntriesFreedAside = 10000;

void wait_for(void*& thread) {
  if (thread == nullptr) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  thread = nullptr;
}

DWORD WINAPI free_list(void* list) {
  delete static_cast<ActionList*>(list);
  return 0;
}

}  // namespace

ListFreeing::~ListFreeing() { wait_for(thread_); }

void ListFreeing::Free(ActionList old) {
  if (old.text_count() + old.code_count() < kEntriesFreedAside) return;
  wait_for(thread_);
  auto* list = new ActionList(std::move(old));
  thread_ = CreateThread(nullptr, 0, free_list, list, 0, nullptr);
  if (thread_ == nullptr) delete list;  // no thread: freed here
}
