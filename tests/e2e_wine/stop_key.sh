#!/usr/bin/env bash
# Esc pressed while another program has the keyboard stops a playback in its
# pause: the title shows the pass until then and the program's name after,
# and no click follows.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_click left 700 500
add_pause 3
press_start_loop
answer_input_box "Enter Times To Loop" 1,000
wait_clicks 2 10
xdotool windowactivate --sync "$(wait_window "Click Recorder")" 2>/dev/null || true
wait_window "Clickloom - pass 1 of 1,000 - Esc stops" 3 >/dev/null
xdotool key Escape
wait_window Clickloom 3 >/dev/null
sleep 3.5  # past the end of the pause and the next settle
[ "$(wc -l <"$work/clicks.txt")" -eq 2 ] || fail "clicks after Esc: $(clicks)"
echo "Esc in another program: the playback stopped in its pause"
