#!/usr/bin/env bash
# Load List of 100,000 actions through the real Open dialog: the window
# answers again at once, the focus is back on Load List (Space presses it
# again), and what the user types next lands in the X box.
source "$(dirname "$0")/e2e_lib.sh" "$1"

list="$work/large.cla"
awk 'BEGIN {
  for (i = 0; i < 100000; i++) printf "\"< Left Click > at (%d,%d)\"\r\n", i % 1000, i % 700
  printf "\"-\"\r\n"
  for (i = 0; i < 100000; i++) printf "\"10-%04d-%04d-000\"\r\n", i % 1000, i % 700
}' >"$list"

start_clickloom
press_load_list
answer_input_box "Open" "$(windows_path "$list")"
window_gone "Open" 5 || fail "the Open dialog stayed"
# Wine hands the keyboard back to the window through the window manager,
# which waits a moment for a program that was busy as the dialog closed.
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Clickloom ] && break
  sleep 0.1
done
xdotool key space
wait_window "Open" 3 >/dev/null
xdotool key Escape
window_gone "Open" 5 || fail "Escape left the Open dialog open"

type_into_box X 7
type_into_box Y 8
pick_action 1
press_add_action
saved="$work/saved.cla"
press_save_list
answer_input_box "Save As" "$(windows_path "$saved")"
for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ "$(wc -l <"$saved")" -eq 200003 ] || fail "saved $(wc -l <"$saved") lines, not 200003"
[ "$(tail -1 "$saved")" = $'"10-0007-0008-000"\r' ] || fail "last entry: $(tail -1 "$saved")"
echo "large list: 100,000 actions loaded, the window answered at once and took the next keys"
