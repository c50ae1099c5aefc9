// The primitives of playback: a wait that keeps the window responsive, and
// the procedures that put the system cursor on a point and press a button.
#pragma once

#include <cstdint>

class Playback;

namespace MouseActions {

inline constexpr float kSettleSeconds = 0.2f;
inline constexpr float kEndActionsSeconds = 1.0f;
inline constexpr float kOneDay = 24 * 60 * 60;

// What a wait learns from the playback it belongs to: whether that playback
// was stopped. The default token belongs to no playback and never stops.
class StopToken {
 public:
  StopToken() = default;
  explicit StopToken(Playback& playback) : playback_(&playback) {}
  bool stop_requested() const;

 private:
  Playback* playback_ = nullptr;
};

// Waits until `seconds` have passed on the clock, handing window events to
// their handlers meanwhile; zero or fewer seconds return at once, and so
// does every wait once its playback is stopped.
void Delay(float seconds);
void PauseAction(std::int16_t seconds);
void EndActions();

// Each positions the cursor and lets it settle before its button events.
void LeftClick(std::int32_t x, std::int32_t y);
void RightClick(std::int32_t x, std::int32_t y);
void LeftDown(std::int32_t x, std::int32_t y);
void LeftUp(std::int32_t x, std::int32_t y);
void RightDown(std::int32_t x, std::int32_t y);
void RightUp(std::int32_t x, std::int32_t y);

// The same inside a playback: a stop ends the wait, and a stop during a
// click's settle sends none of its button events.
void Delay(float seconds, const StopToken& stop);
void PauseAction(std::int16_t seconds, const StopToken& stop);
void EndActions(const StopToken& stop);
void LeftClick(std::int32_t x, std::int32_t y, const StopToken& stop);
void RightClick(std::int32_t x, std::int32_t y, const StopToken& stop);

}  // namespace MouseActions
