#!/usr/bin/env bash
# Esc pressed while another program has the keyboard stops a playback in its
# pause: the title shows the pass until then and the program's name after,
# and no click follows. Pressed with the Open dialog of a playback up, it
# cancels the dialog too.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_click left 700 500
add_pause 3
press_start_loop
answer_input_box "Enter Times To Loop" 1,000
wait_clicks 2 10
xdotool windowactivate --sync "$(wait_window "Click Recorder")" 2>/dev/null || true
wait_window "Clickloom - pass 1 of 1,000 - Esc stops in Windows programs" 3 >/dev/null
xdotool key Escape
wait_window Clickloom 3 >/dev/null
sleep 3.5  # past the end of the pause and the next settle
[ "$(wc -l <"$work/clicks.txt")" -eq 2 ] || fail "clicks after Esc: $(clicks)"

press_start_loop
answer_input_box "Enter Times To Loop" 1,000
wait_clicks 4 10
press_load_list
wait_window Open 5 >/dev/null
xdotool key Escape
window_gone Open 3 || fail "Esc left the Open dialog up"
wait_window Clickloom 3 >/dev/null
sleep 3.5
[ "$(wc -l <"$work/clicks.txt")" -eq 4 ] || fail "clicks after Esc in the dialog: $(clicks)"
echo "Esc in another program and in the Open dialog: the playback stopped in its pause"
