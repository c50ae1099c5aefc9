#!/usr/bin/env bash
# Run Posiscope starts one more viewer from the main program's folder each
# time; viewers outlive Exit and stay above a window activated where they lie.
source "$(dirname "$0")/e2e_lib.sh" "$1"

viewers() { xdotool search --onlyvisible --name '^Posiscope$' 2>/dev/null | wc -l; }

start_clickloom
press_run_posiscope
wait_window Posiscope >/dev/null
press_run_posiscope
for _ in $(seq 100); do [ "$(viewers)" -ge 2 ] && break; sleep 0.1; done
[ "$(viewers)" -eq 2 ] || fail "$(viewers) viewers after Run Posiscope twice"
press_exit
window_gone Clickloom 5 || fail "Exit left the main window open"
sleep 1
[ "$(viewers)" -eq 2 ] || fail "the viewers ended with Exit"

# The viewer's client area (its place in the layout table): the recorder
# opens later, over all of it and more, and is activated by a click beside it.
start_recorder 100 100 400 300
xdotool mousemove 450 350 click 1
sleep 0.5
read -r _ _ client_width client_height < <(layout_place Form1 Form1)
click_in Posiscope 0 0 "$client_width" "$client_height"
sleep 0.5
[ "$(clicks | cut -d' ' -f1-3)" = $'left-down 450 350\nleft-up 450 350' ] ||
  fail "the click on the viewer reached the window below it: $(clicks)"
echo "viewer: outlived Exit and stayed above the activated window"
