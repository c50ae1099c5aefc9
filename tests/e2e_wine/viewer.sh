#!/usr/bin/env bash
# Run Posiscope starts the viewer from the main program's folder; it outlives
# Exit, and it stays above a window that is activated where it lies.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_clickloom
press_run_posiscope
wait_window Posiscope >/dev/null
press_exit
window_gone Clickloom 5 || fail "Exit left the main window open"
sleep 1
xdotool search --onlyvisible --name '^Posiscope$' >/dev/null || fail "the viewer ended with Exit"

# The viewer's client area (1950 x 1335 twips at 2340, 2160): the recorder
# opens later, over all of it and more, and is activated by a click beside it.
start_recorder 100 100 400 300
xdotool mousemove 450 350 click 1
sleep 0.5
click_in Posiscope 0 0 1950 1335
sleep 0.5
[ "$(clicks | cut -d' ' -f1-3)" = $'left-down 450 350\nleft-up 450 350' ] ||
  fail "the click on the viewer reached the window below it: $(clicks)"
echo "viewer: outlived Exit and stayed above the activated window"
