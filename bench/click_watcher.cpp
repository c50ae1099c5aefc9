// An X client of its own that sees the pointer as every other client does:
// it records the device events of the whole display (RECORD extension) and
// prints each pointer move and button press with the server's time, one a
// line, until it is sent SIGTERM. Prints "ready" once it records.
//   motion <x> <y> <ms>
//   press <button> <ms>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <sys/select.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t stopping = 0;
bool ended = false;  // the server has sent all that it recorded

void print_event(XPointer, XRecordInterceptData* data) {
  if (data->category == XRecordEndOfData) ended = true;
  if (data->category == XRecordFromServer) {
    const auto* event = reinterpret_cast<const xEvent*>(data->data);
    const int type = event->u.u.type & 0x7F;
    if (type == MotionNotify) {
      std::printf("motion %d %d %lu\n", event->u.keyButtonPointer.rootX,
                  event->u.keyButtonPointer.rootY,
                  static_cast<unsigned long>(event->u.keyButtonPointer.time));
    } else if (type == ButtonPress) {
      std::printf("press %d %lu\n", event->u.u.detail,
                  static_cast<unsigned long>(event->u.keyButtonPointer.time));
    }
  }
  XRecordFreeData(data);
}

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stopping = 1; });
  Display* control = XOpenDisplay(nullptr);
  Display* data = XOpenDisplay(nullptr);
  if (control == nullptr || data == nullptr) {
    std::fprintf(stderr, "click_watcher: no X display\n");
    return 1;
  }
  XRecordRange* range = XRecordAllocRange();
  range->device_events.first = ButtonPress;
  range->device_events.last = MotionNotify;
  XRecordClientSpec clients = XRecordAllClients;
  const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
  XFree(range);
  XSync(control, False);
  if (context == 0 || !XRecordEnableContextAsync(data, context, print_event, nullptr)) {
    std::fprintf(stderr, "click_watcher: no RECORD extension\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  // The server hands over what it recorded in batches, when it sees fit;
  // once told to stop, it sends the rest and then the end of the data.
  const int connection = ConnectionNumber(data);
  const auto process_replies = [&] {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval tick{0, 20000};
    select(connection + 1, &readable, nullptr, nullptr, &tick);
    XRecordProcessReplies(data);
  };
  while (!stopping) process_replies();
  XRecordDisableContext(control, context);
  XFlush(control);
  for (int turn = 0; !ended && turn < 100; ++turn) process_replies();
  std::fflush(stdout);
  // The connections end with the process: closing the recording one would
  // wait for a reply that the server holds back while it records.
  return 0;
}
