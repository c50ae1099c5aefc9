// The calls of PipeWire's client library that the screen cast's cursor
// makes, looked up at run time: only the portal's desktops ever read the
// pointer from a screen cast, and linking the library would load it (and
// its relocations, half a megabyte) into every start of both programs.
// Their types come from PipeWire's own headers; its inline parts (the
// loop's control, the pod builder) need no library.
#pragma once

#include <pipewire/pipewire.h>

namespace gtk_backend {

struct PipeWireCalls {
  decltype(&pw_init) init;
  decltype(&pw_loop_new) loop_new;
  decltype(&pw_loop_destroy) loop_destroy;
  decltype(&pw_context_new) context_new;
  decltype(&pw_context_destroy) context_destroy;
  decltype(&pw_context_connect_fd) context_connect_fd;
  decltype(&pw_core_disconnect) core_disconnect;
  decltype(&pw_properties_new) properties_new;
  decltype(&pw_stream_new) stream_new;
  decltype(&pw_stream_destroy) stream_destroy;
  decltype(&pw_stream_add_listener) stream_add_listener;
  decltype(&pw_stream_connect) stream_connect;
  decltype(&pw_stream_update_params) stream_update_params;
  decltype(&pw_stream_dequeue_buffer) stream_dequeue_buffer;
  decltype(&pw_stream_queue_buffer) stream_queue_buffer;
};

// PipeWire's calls, loaded on the first call (and pw_init run once) and
// kept; nothing where the system has no PipeWire client library.
const PipeWireCalls* pipewire();

}  // namespace gtk_backend
