// How the C++ library gives up, made plain for the Windows programs. The
// library reports an impossible request (a string past its largest length,
// memory that cannot be had) by throwing, and an exception that nobody
// catches by printing its type name on standard error. The programs catch
// none and have no console: either way they end, so here they end at once,
// and the programs do without the library's exception texts, its old string
// type that they use, and a whole name demangler (some 70 kB in all). Linked
// as an object of each program, so that the library's own definitions are
// never pulled in; a library part that needed them would fail the link.
#include <cstdlib>
#include <new>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// Every one of the library's throwing helpers (those of functexcept.o), so
// that none of its own is ever needed.
namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_exception() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }
}  // namespace std
