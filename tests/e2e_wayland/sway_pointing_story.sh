#!/usr/bin/env bash
# On headless sway (or labwc) with two outputs, one left of the primary: F8 over a
# native Wayland window opens a pick, whose click gives the point's exact
# numbers and reaches no window; F9 records three clicks made in native
# windows, which still receive them, and the list plays them back at the
# same points.
#   sway_pointing_story.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE [labwc]
source "$(dirname "$0")/pointing_fixture.sh"

# The caret off X Pos's first digit, and Y Pos's text, selected by the
# Tab, no more.
boxes_show() {  # boxes_show X Y
  expected_boxes="$1"$'\n'"$2"
  press_in_window -k Tab && press_in_window -k End
  wait_for 5 boxes_match || fail "the boxes read $(boxes_read | tr '\n' ' ')for ($1, $2)"
}
boxes_match() { [ "$(boxes_read)" = "$expected_boxes" ]; }

echo "F8 over a native window: a pick, on the left output"
hand 10-0100-0900-000  # the pointer where XWayland cannot see it
press_in_window -k F8
sleep 1  # the overlay is laid
hand 10--300-0400-000
boxes_show -300 400
# Only the hand's own click, which a loaded machine may log late.
others() { presses "$@" | grep -v ' 100 900$' || true; }
[ -z "$(others "$left_log")$(others)" ] ||
  fail "the pick's click reached a window: $(others "$left_log") $(others)"
: > "$recorder_log"

echo "F9 records three clicks, which still reach the windows below"
press_in_window -k F9
sleep 1
# A second apart: a hand that moves on within a few milliseconds of a
# release gets its pointer put back on the click as it is sent on.
hand 10-0200-0300-000 00-0000-0000-001 01-1000-0800-000 00-0000-0000-001 10--100-0600-000
press_in_window -k Escape
expected_main=$'press 1 200 300\nrelease 1 200 300\npress 3 1000 800\nrelease 3 1000 800'
expected_left=$'press 1 540 400\nrelease 1 540 400'
main_saw_all() { [ "$(presses)" = "$expected_main" ]; }
left_saw_all() { [ "$(presses "$left_log")" = "$expected_left" ]; }
wait_for 5 main_saw_all || fail "while recording the recorder saw: $(presses)"
wait_for 5 left_saw_all || fail "while recording the left recorder saw: $(presses "$left_log")"

echo "Start Loop plays the recorded clicks at the same points"
: > "$recorder_log"
: > "$left_log"
# By the keyboard, from Y Pos: the drop-down, Add Action, the list, Start Loop.
for _ in 1 2 3 4; do press_in_window -k Tab; done
press_in_window -k space
wait_for 5 as_user xdotool search --onlyvisible --name '^Enter Times To Loop$' > /dev/null ||
  fail "Start Loop asked for no count"
as_user wtype -s 300 1 -k Return
wait_for 10 left_saw_all ||
  fail "the replay reached the left recorder as: $(presses "$left_log")"
wait_for 5 main_saw_all || fail "the replay reached the recorder as: $(presses)"
echo "passed"
