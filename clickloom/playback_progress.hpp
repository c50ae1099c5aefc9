// What the user sees and holds while a playback runs: the stop key, taken
// from the whole desktop for the outermost Start Loop, and the pass of the
// innermost one in the main window's caption.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms.hpp"

class PlaybackProgress {
 public:
  explicit PlaybackProgress(forms::Form& window) : window_(window) {}
  // Whether a playback runs now, nested or not.
  bool Running() const { return !runs_.empty(); }

  // One Start Loop's playback, nested or not, from its first pass until it
  // returns, however it returns.
  class Run {
   public:
    Run(PlaybackProgress& progress, std::int32_t passes);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Shows the pass (counted from 1) in the caption.
    void BeginPass(std::int64_t pass);

   private:
    PlaybackProgress& progress_;
  };

 private:
  struct Level {
    std::int64_t pass;
    std::int32_t passes;
  };
  void show_innermost();

  forms::Form& window_;
  std::vector<Level> runs_;  // outermost first
  bool stop_key_taken_ = false;
};
