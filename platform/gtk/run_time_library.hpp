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

// The calls of the library `soname`, which `look_up_all` fills (and may
// start the library with): loaded at the first call and kept; null, the
// library closed again, where it or one of its calls is missing.
template <typename Calls>
const Calls* load_library(const char* soname, bool (*look_up_all)(void* library, Calls& calls)) {
  static Calls calls{};
  static const bool loaded = [&] {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    if (look_up_all(library, calls)) return true;
    dlclose(library);
    return false;
  }();
  return loaded ? &calls : nullptr;
}

}  // namespace gtk_backend
