#!/usr/bin/env bash
# Exit pressed while a playback waits in a pause ends the program at once:
# the click after the pause is never played.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_pause 3
add_click left 700 500
play_once
sleep 1
press_exit
window_gone "$main_window" 5 || fail "Exit left the main window open"
sleep 3.5
[ ! -s "$work/clicks.txt" ] || fail "a click came after Exit: $(clicks)"
echo "exit during a pause: nothing played after it"
