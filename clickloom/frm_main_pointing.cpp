// Building the list by pointing: F8 takes the pointer's position (where it
// cannot be read, the point the user clicks) into the X
// and Y boxes, Shift+F8 then adds the action as Add Action does, and F9
// records the user's own clicks.
#include <string>

#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"

namespace {
constexpr const char* kPointTitle = "X Pos and Y Pos";
}

bool frmMain::Form_KeyDown(int key_code, bool shift) {
  if (key_code == forms::kKeyF8) {
    take_point(shift);
    return true;
  }
  if (key_code == forms::kKeyF9) {
    // A playback's own clicks are not the user's to record.
    if (recording.Running()) {
      recording.End();
    } else if (!playback.Running()) {
      recording.Start();
    }
    return true;
  }
  return false;
}

void frmMain::take_point(bool then_add) {
  desktop::POINT point;
  if (desktop::GetCursorPos(&point) == 0) {
    // Where the pointer cannot be read, the user clicks the spot instead.
    switch (desktop::PickPoint(&point)) {
      case desktop::PointPick::Picked:
        break;
      case desktop::PointPick::Cancelled:
        return;
      case desktop::PointPick::Unavailable:
        forms::MsgBox("Clickloom cannot read where the pointer is on this desktop.",
                      forms::kMsgBoxExclamation, kPointTitle);
        return;
    }
  }
  const std::string x = std::to_string(point.x);
  const std::string y = std::to_string(point.y);
  if (!action_record::FitsCoordinateBox(point.x) || !action_record::FitsCoordinateBox(point.y)) {
    forms::MsgBox("The pointer is at (" + x + "," + y + "), beyond what X Pos and Y Pos hold: " +
                      action_record::BoxCoordinateRange() + ".",
                  forms::kMsgBoxExclamation, kPointTitle);
    return;
  }
  txtXpos.SetText(x);
  txtYpos.SetText(y);
  if (then_add) cmdAction_Click();
}
