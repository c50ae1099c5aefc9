// A library's calls looked up at run time, each by its name into a member
// of its type, for the libraries that only some desktops use: loaded when
// first needed, so that a program that never needs one never pays for it.
#pragma once

#include <dlfcn.h>

namespace gtk_backend {

template <typename Call>
bool look_up(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

}  // namespace gtk_backend
