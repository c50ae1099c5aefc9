/*
 * Measures a stop by playing codes on the form, ending the playback from a timer that fires while
 * Play runs, and reading the clock once Play has returned. Both public functions share one loop
 * and differ in the figures' names, in what the timer calls and in whether an arrival clock can be
 * given. The form's codes are replaced for each case and left empty at the end.
 */
#include "bench/stop_figures.hpp"

#include <tuple>
#include <vector>

#include "bench/figures.hpp"
#include "bench/program_figures.hpp"

namespace bench {
namespace {

struct Stop {
  double after_press_ms;
  // Stays 0 without an arrival clock; print_stops then prints no figure from it.
  double after_arrival_ms;
};

// A playback of 1,000 passes, with Esc pressed `seconds` into it.
Stop stop_after(frmMain& form, double seconds, const std::function<void()>& press_escape,
                const std::function<double()>& arrival) {
  double pressed = 0;
  forms::Timer press{form, static_cast<int>(seconds * 1000), [&] {
                       // Only the first tick counts: a later one would press again and move the
                       // start of the measurement.
                       if (pressed != 0) return;
                       // Read before the press, so the time spent sending it is part of the
                       // figure.
                       pressed = MonotonicSeconds();
                       press_escape();
                     }};
  form.Play(1000);
  const double ended = MonotonicSeconds();
  // The arrival is asked for only now, after the stop has happened. Pressed at 12.500 s and ended
  // at 12.504 s gives 4 ms.
  return {(ended - pressed) * 1000, arrival ? (ended - arrival()) * 1000 : 0};
}

// A click at the screen's bottom right, then a pause of 5 s, or clicks alone;
// each with the moment of the stop into it.
void print_stops(frmMain& form, const std::string& prefix, const std::string& how,
                 const std::function<void()>& stop, const std::function<double()>& arrival,
                 bool quick) {
  for (const auto& [name, codes, seconds] :
       {std::tuple{"pause", std::vector<std::string>{"10-1000-0700-000", "00-0000-0000-005"}, 0.5},
        std::tuple{"settle", std::vector<std::string>{"10-1000-0700-000"}, 0.3}}) {
    FillCodes(form, codes);
    std::vector<double> after_press, after_arrival;
    for (int run = 0; run < (quick ? 2 : 10); ++run) {
      const Stop stopped = stop_after(form, seconds, stop, arrival);
      after_press.push_back(stopped.after_press_ms);
      after_arrival.push_back(stopped.after_arrival_ms);
    }
    PrintFigure(prefix + how + name, "ms", after_press);
    if (arrival) PrintFigure(prefix + how + name + "_after_arrival", "ms", after_arrival);
  }
  FillCodes(form, {});
}

}  // namespace

void PrintStopFigures(frmMain& form, const std::string& prefix,
                      const std::function<void()>& press_escape,
                      const std::function<double()>& arrival, bool quick) {
  print_stops(form, prefix, "stop_in_", press_escape, arrival, quick);
}

void PrintStopCommandFigures(frmMain& form, const std::string& prefix,
                             const std::function<void()>& start_stop_command, bool quick) {
  print_stops(form, prefix, "stop_by_command_in_", start_stop_command, nullptr, quick);
}

}  // namespace bench
