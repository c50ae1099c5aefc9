// The Windows probe: WM_NULL sent to the form's window from the probe's
// thread, which returns once the window's thread has taken it from its queue.
#include "bench/answer_probe.hpp"
#include "platform/win32/windows_api.hpp"

namespace bench {

struct AnswerProbe::Connection {
  HWND window;
};

AnswerProbe::AnswerProbe(forms::NativeHandle window)
    : connection_(new Connection{static_cast<HWND>(window)}) {}

AnswerProbe::~AnswerProbe() { delete connection_; }

bool ask(AnswerProbe::Connection& connection, double give_up_after_seconds) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(connection.window, WM_NULL, 0, 0, SMTO_NORMAL,
                             static_cast<UINT>(give_up_after_seconds * 1000), &result) != 0;
}

}  // namespace bench
