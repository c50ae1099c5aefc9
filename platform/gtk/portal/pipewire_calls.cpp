/*
 * Fills a table of PipeWire functions from the shared library and hands it out through one
 * accessor. The accessor gives load_library the library's name and look_up_all, which resolves the
 * symbols and then initialises PipeWire, so a caller that holds the table does not call pw_init
 * itself.
 */
#include "platform/gtk/portal/pipewire_calls.hpp"

#include "platform/gtk/run_time_library.hpp"

namespace gtk_backend {
namespace {

bool look_up_all(void* library, PipeWireCalls& calls) {
  // The chain stops at the first symbol look_up does not find, which leaves the later entries
  // unfilled, so a table that ends in false must not be used.
  const bool complete = look_up(library, "pw_init", calls.init) &&
                        look_up(library, "pw_loop_new", calls.loop_new) &&
                        look_up(library, "pw_loop_destroy", calls.loop_destroy) &&
                        look_up(library, "pw_context_new", calls.context_new) &&
                        look_up(library, "pw_context_destroy", calls.context_destroy) &&
                        look_up(library, "pw_context_connect_fd", calls.context_connect_fd) &&
                        look_up(library, "pw_core_disconnect", calls.core_disconnect) &&
                        look_up(library, "pw_properties_new", calls.properties_new) &&
                        look_up(library, "pw_stream_new", calls.stream_new) &&
                        look_up(library, "pw_stream_destroy", calls.stream_destroy) &&
                        look_up(library, "pw_stream_add_listener", calls.stream_add_listener) &&
                        look_up(library, "pw_stream_connect", calls.stream_connect) &&
                        look_up(library, "pw_stream_update_params", calls.stream_update_params) &&
                        look_up(library, "pw_stream_dequeue_buffer", calls.stream_dequeue_buffer) &&
                        look_up(library, "pw_stream_queue_buffer", calls.stream_queue_buffer);
  // pw_init has to come before the other PipeWire calls; the null pointers pass it no command
  // line.
  if (complete) calls.init(nullptr, nullptr);
  return complete;
}

}  // namespace

const PipeWireCalls* pipewire() {
  // The library's soname, which the 0.3 series keeps.
  return load_library("libpipewire-0.3.so.0", look_up_all);
}

}  // namespace gtk_backend
