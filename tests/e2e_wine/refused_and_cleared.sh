#!/usr/bin/env bash
# Add Action refuses no pick and a separator with its message box and adds
# nothing; Clear List empties the list: only the action added after it plays.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
press_add_action
wait_window Actions >/dev/null
xdotool key Return
window_gone Actions 5 || fail "the message box stayed open"
pick_action 2
press_add_action
wait_window Actions >/dev/null
xdotool key Return
window_gone Actions 5 || fail "the message box stayed open"

add_click left 700 500
press_clear_list
add_click left 720 520
play_once
wait_clicks 2 10
sleep 1.5
[ "$(clicks | cut -d' ' -f1-3)" = $'left-down 720 520\nleft-up 720 520' ] ||
  fail "clicks: $(clicks)"
echo "refused and cleared: only the action after Clear List played"
