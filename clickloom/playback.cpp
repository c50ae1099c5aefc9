#include "clickloom/playback.hpp"

#include <limits>

#include "clickloom/core/action_record.hpp"
#include "clickloom/core/repeat_count.hpp"
#include "platform/desktop.hpp"

namespace {

// Plays one entry; false when it neither clicked nor waited, so that it
// cannot have let any handler run.
bool play(const action_record::DecodedAction& action, const MouseActions::StopToken& stop) {
  using namespace action_record;
  if (action.kind == kLeftClickCode) {
    MouseActions::LeftClick(action.x, action.y, stop);
  } else if (action.kind == kRightClickCode) {
    MouseActions::RightClick(action.x, action.y, stop);
  } else if (action.kind == kPauseCode) {
    MouseActions::PauseAction(action.seconds, stop);
    return action.seconds > 0;
  } else if (action.kind == kEndActionsCode) {
    MouseActions::EndActions(stop);
  } else {
    return false;
  }
  return true;
}

// "Alt+Esc", "Alt+Esc and Super+Esc", "Alt+Esc, Super+Esc and 3 more"
std::string named(const std::vector<std::string>& keys) {
  constexpr std::size_t kNamed = 2;
  std::string words = keys.front();
  if (keys.size() > kNamed) {
    return words + ", " + keys[1] + " and " + std::to_string(keys.size() - kNamed) + " more";
  }
  return keys.size() == kNamed ? words + " and " + keys[1] : words;
}

// What stops the playback, for the caption: where a taken Esc misses most
// windows, the command that stops it from anywhere; the keys that other
// programs hold, unless the one that holds Esc stops this playback too.
std::string stop_words(const desktop::StopKeyTaken& key) {
  const desktop::StopKeyReach reach = desktop::TakenStopKeyReach();
  if (reach == desktop::StopKeyReach::X11WindowsOnly) return " - clickloom --stop stops";
  if (key.asked) return " - clickloom --stop stops until the desktop binds Esc";
  if (!key.taken && !key.held_for_session) return " - Esc is taken by another program";
  std::string words = " - Esc stops";
  switch (reach) {
    case desktop::StopKeyReach::WindowsProgramsOnly:
      words += " in Windows programs";
      break;
    case desktop::StopKeyReach::EverywhereHoldingKeyboard:
      words += " (the keyboard is held until the end)";
      break;
    case desktop::StopKeyReach::Everywhere:
    case desktop::StopKeyReach::X11WindowsOnly:
      break;
  }
  if (key.taken && !key.held_elsewhere.empty()) {
    const bool one = key.held_elsewhere.size() == 1;
    words += ", " + named(key.held_elsewhere) +
             (one ? " is taken by another program" : " are taken by other programs");
  }
  return words;
}

}  // namespace

// One level of nesting, from its first pass until it returns, however it
// returns (a stop, the program's end unwinding through it).
class Playback::Level {
 public:
  Level(Playback& playback, std::int32_t passes) : playback_(playback) {
    if (playback_.levels_.empty()) {
      playback_.stopped_ = false;
      playback_.broken_ = false;
      playback_.stop_key_.Take();
      desktop::ListenForStop([&stopped = playback_] { stopped.stop_here(); });
      // A click path that breaks ends the playback at once, as a stop does.
      desktop::ListenForClickPathBreak([&broken = playback_](const desktop::ClickPathBreak& why) {
        broken.broken_ = true;
        broken.break_ = why;
        broken.stop_here();
      });
    }
    playback_.levels_.push_back({0, passes});
  }
  ~Level() {
    playback_.levels_.pop_back();
    if (!playback_.levels_.empty()) {
      playback_.show_innermost();  // the outer playback's pass again
      return;
    }
    desktop::StopListeningForStop();
    desktop::ListenForClickPathBreak({});
    playback_.stop_key_.GiveBack();
    playback_.stopped_ = false;  // a new Start Loop plays again
    playback_.window_.SetCaption(playback_.window_.form_design().caption);
  }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Shows the pass (counted from 1) in the caption.
  void BeginPass(std::int64_t pass) {
    playback_.levels_.back().pass = pass;
    playback_.stop_key_.Retake();
    playback_.show_innermost();
  }

 private:
  Playback& playback_;
};

// Esc stops every playback of the session: this one, and the others it
// tells. The key taken late shows in the caption at once.
Playback::Playback(forms::Form& window, Entries entries)
    : window_(window),
      entries_(std::move(entries)),
      stop_key_(
          window,
          [this] {
            stop_here();
            desktop::StopOtherPlaybacks();
          },
          [this] { show_innermost(); }, desktop::StopKeyFor::TheSession) {}

PlaybackEnd Playback::Play(std::int32_t passes) {
  if (passes <= 0) return PlaybackEnd::AllPassesRan;
  const bool clicks = would_click();
  if (clicks && desktop::PrepareClickPath() == desktop::ClickPathState::Unavailable)
    return PlaybackEnd::NoClickPath;
  Level level(*this, passes);
  const MouseActions::StopToken stop(*this);
  if (clicks) {
    const desktop::ClickPathState path = wait_for_click_path();
    if (stopped_) return stopped_end();
    if (path == desktop::ClickPathState::Unavailable) return PlaybackEnd::NoClickPath;
  }
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    // The count goes one past `passes` to end the loop: as wide, it would overflow.
    static_assert(std::numeric_limits<decltype(pass)>::max() >
                  std::numeric_limits<decltype(passes)>::max());
    level.BeginPass(pass);
    bool acted = false;
    const int last_index = entries_.count() - 1;
    for (int index = 0; index <= last_index; ++index) {
      acted |= play(action_record::DecodeAction(entries_.code(index)), stop);
      if (stopped_) return stopped_end();
    }
    // A pass that neither clicked nor waited let no handler run, so the
    // lists are as they were and every later pass would do just the same.
    if (!acted) break;
  }
  return PlaybackEnd::AllPassesRan;
}

// The desktop's answer comes through the event pump, so the wait pumps:
// every button works meanwhile, a nested Start Loop waits beside this one,
// and a stop ends the wait at once.
// The answer that ended the wait is the one acted on: after a refusal,
// asking again would ask the desktop anew.
desktop::ClickPathState Playback::wait_for_click_path() {
  desktop::ClickPathState path = desktop::PrepareClickPath();
  while (!stopped_ && path == desktop::ClickPathState::AwaitingConsent) {
    show_innermost();
    forms::WaitEvents(kConsentLookSeconds);
    path = desktop::PrepareClickPath();
  }
  return path;
}

bool Playback::would_click() const {
  for (int index = 0; index < entries_.count(); ++index) {
    const std::string kind = action_record::DecodeAction(entries_.code(index)).kind;
    if (kind == action_record::kLeftClickCode || kind == action_record::kRightClickCode) {
      return true;
    }
  }
  return false;
}

// The stop ends the waits at once and takes with it any dialog of the
// program that is open: nothing is read or written through it.
void Playback::stop_here() {
  stopped_ = true;
  forms::CancelDialogs();
}

std::string BreakSentence(const desktop::ClickPathBreak& why) {
  if (why.kind == desktop::ClickPathBreak::Kind::PointNotShared)
    return "The playback stopped: " + why.why +
           ". The next playback asks the desktop again: share that monitor too.";
  return "The desktop ended remote control: " + why.why +
         ". The playback stopped; the next one asks the desktop again.";
}

std::string BreakCaption(const desktop::ClickPathBreak& why) {
  return why.kind == desktop::ClickPathBreak::Kind::PointNotShared
             ? " - stopped at a point on a monitor not shared"
             : " - the desktop ended remote control";
}

PlaybackEnd Playback::stopped_end() const {
  return broken_ ? PlaybackEnd::ClickPathBroken : PlaybackEnd::Stopped;
}

// "Clickloom - pass 3 of 1,000 - Esc stops"; before the first pass, while
// the desktop asks the user, "Clickloom - waiting for the desktop to allow
// clicks - Esc stops".
void Playback::show_innermost() {
  const Pass& innermost = levels_.back();
  const std::string stop_key = stop_words(stop_key_.State());
  const std::string progress = innermost.pass == 0
                                   ? std::string(" - waiting for the desktop to allow clicks")
                                   : " - pass " + repeat_count::WriteCount(innermost.pass) +
                                         " of " + repeat_count::WriteCount(innermost.passes);
  window_.SetCaption(window_.form_design().caption + progress + stop_key);
}

namespace MouseActions {

bool StopToken::stop_requested() const { return playback_ && playback_->stopped_; }

}  // namespace MouseActions
