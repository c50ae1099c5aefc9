#!/usr/bin/env bash
# Building the list by pointing: F8 takes the pointer's position, Shift+F8
# adds it; F9 records three clicks made on the recorder, which still gets
# them, Save List writes them byte for byte, and they play back at the same
# points.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
list="$work/list.cla"
# save_as_and_compare EXPECTED: Save List to $list, then the bytes compared.
save_as_and_compare() {
  rm -f "$list"
  press_save_list
  answer_input_box "Save As" "$(windows_path "$list")"
  for _ in $(seq 50); do [ -s "$list" ] && break; sleep 0.1; done
  printf '%s' "$1" >"$work/expected.cla"
  cmp -s "$list" "$work/expected.cla" || fail "saved: $(od -c "$list" | head -20)"
}

xdotool mousemove 321 54 key F8
pick_action 1
press_add_action
xdotool mousemove 500 60 key shift+F8
sleep 0.3
save_as_and_compare $'"< Left Click > at (321,54)"\r\n"< Left Click > at (500,60)"\r\n"-"\r\n"10-0321-0054-000"\r\n"10-0500-0060-000"\r\n'

press_clear_list
xdotool key F9
wait_window "Clickloom - recording, 0 clicks - Esc ends" 5 >/dev/null
xdotool mousemove 650 480 click 1
sleep 0.3 # no pause between these two
xdotool mousemove 700 500 click 3
sleep 0.1
# Clickloom's own list: left out, and no pause begins.
# shellcheck disable=SC2046 # the place is four numbers
click_in "Clickloom - recording, 2 clicks - Esc ends" $(layout_place frmMain lstActions)
sleep 0.7 # a pause of one second in all, the settle counted
xdotool mousemove 750 520 click 1
wait_window "Clickloom - recording, 3 clicks - Esc ends" 5 >/dev/null
wait_clicks 6 10 # the recorder still got every press and release
xdotool key Escape
wait_window Clickloom 5 >/dev/null
save_as_and_compare $'"< Left Click > at (650,480)"\r\n"< Right Click > at (700,500)"\r\n"[ Pause Action ] for 001 seconds  at (750,520)"\r\n"< Left Click > at (750,520)"\r\n"-"\r\n"10-0650-0480-000"\r\n"01-0700-0500-000"\r\n"00-0750-0520-001"\r\n"10-0750-0520-000"\r\n'

play_once
wait_clicks 12 15
recorded=$(clicks | head -6 | cut -d' ' -f1-3)
played=$(clicks | tail -6 | cut -d' ' -f1-3)
[ "$played" = "$recorded" ] || fail "played: $played; recorded: $recorded"
gap=$(seconds_between 9 11)
within "$gap" 1.18 2.0 || fail "the paused click came $gap s after the one before"
echo "pointing: F8 and Shift+F8 took the points; 3 recorded clicks saved and played back"
