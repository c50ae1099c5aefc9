#include "platform/gtk/ready_time_source.hpp"

namespace gtk_backend {
namespace {

gboolean dispatch(GSource*, GSourceFunc callback, gpointer data) { return callback(data); }

// No prepare or check: the ready time alone makes the source due.
GSourceFuncs ready_time_funcs = {nullptr, nullptr, dispatch, nullptr, nullptr, nullptr};

}  // namespace

GSource* attach_ready_time_source(gint64 ready_us, GSourceFunc callback, gpointer data) {
  GSource* source = g_source_new(&ready_time_funcs, sizeof(GSource));
  g_source_set_callback(source, callback, data, nullptr);
  g_source_set_ready_time(source, ready_us);
  g_source_attach(source, nullptr);
  return source;
}

}  // namespace gtk_backend
