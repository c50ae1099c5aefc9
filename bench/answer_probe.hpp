// A probe outside a window's event loop that asks the window, again and
// again, whether it answers, as a desktop asks a program that may have hung:
// an X _NET_WM_PING on a display connection of its own (answer_probe_x11.cpp),
// a WM_NULL sent from another thread under Windows (answer_probe_win32.cpp).
#pragma once

#include <atomic>
#include <thread>

#include "platform/forms.hpp"

namespace bench {

class AnswerProbe {
 public:
  explicit AnswerProbe(forms::NativeHandle window);
  ~AnswerProbe();
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;

  // Starts asking now, from the probe's own thread. Call it just before the
  // handler to measure: the window cannot answer before the handler returns.
  void Start();
  // Runs the window's event loop until the window has answered a question
  // within a few milliseconds of its asking, and gives the seconds from
  // Start to that answer: the time the window kept its user waiting.
  double Wait();

  // What each desktop asks with (a display connection, a window handle).
  struct Connection;

 private:
  void ask_until_prompt();
  Connection* connection_;
  std::thread asker_;
  std::atomic<bool> answered_promptly_{false};
  double started_ = 0;
  double answered_ = 0;
};

// Each desktop's one question: true once the window answered it, false
// when it gave no answer for `give_up_after_seconds`.
bool ask(AnswerProbe::Connection& connection, double give_up_after_seconds);

}  // namespace bench
