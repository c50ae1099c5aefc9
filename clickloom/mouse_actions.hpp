// The primitives of playback: a wait that keeps the window responsive, and
// the procedures that put the system cursor on a point and press a button.
#pragma once

#include <cstdint>

namespace MouseActions {

inline constexpr float kSettleSeconds = 0.2f;
inline constexpr float kEndActionsSeconds = 1.0f;
inline constexpr float kOneDay = 24 * 60 * 60;

// Waits until `seconds` have passed on the clock, handing window events to
// their handlers meanwhile; zero or fewer seconds return at once, and so
// does every wait while the playback is stopped.
void Delay(float seconds);
void PauseAction(const std::int16_t& seconds);
void EndActions();

// The user stopped the playback: the waits in progress end at once, a click
// whose settle they cut sends no button event, and every later wait returns
// at once, until ResumePlayback.
void StopPlayback();
bool PlaybackStopped();
void ResumePlayback();

void LeftClick(const std::int32_t& x, const std::int32_t& y);
void RightClick(const std::int32_t& x, const std::int32_t& y);
void LeftDown(const std::int32_t& x, const std::int32_t& y);
void LeftUp(const std::int32_t& x, const std::int32_t& y);
void RightDown(const std::int32_t& x, const std::int32_t& y);
void RightUp(const std::int32_t& x, const std::int32_t& y);

}  // namespace MouseActions
