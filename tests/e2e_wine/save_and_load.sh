#!/usr/bin/env bash
# Save List writes the list through the real Save As dialog, byte for byte,
# and asks before it replaces a file; Load List brings a list back through
# the Open dialog, and it plays.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_click left 700 500
add_pause 1
list="$work/list.cla"
press_save_list
answer_input_box "Save As" "$(windows_path "$list")"
for _ in $(seq 50); do [ -s "$list" ] && break; sleep 0.1; done

expected=$'"< Left Click > at (700,500)"\r\n"[ Pause Action ] for 001 seconds  at (700,500)"\r\n"-"\r\n"10-0700-0500-000"\r\n"00-0700-0500-001"\r\n'
printf '%s' "$expected" >"$work/expected.cla"
cmp -s "$list" "$work/expected.cla" || fail "saved: $(od -c "$list" | head -20)"

# Saving over the file asks first; Yes replaces it.
press_clear_list
add_click right 720 520
press_save_list
answer_input_box "Save As" "$(windows_path "$list")"
# Wine's prompt is titled "Error"; Windows' own, "Confirm Save As".
wait_window Error 5 >/dev/null
xdotool key Return
sleep 1
printf '%s' $'"< Right Click > at (720,520)"\r\n"-"\r\n"01-0720-0520-000"\r\n' >"$work/expected.cla"
cmp -s "$list" "$work/expected.cla" || fail "replaced: $(od -c "$list" | head -20)"

# Load List brings the first list back, after the Clear List.
printf '%s' "$expected" >"$list"
press_clear_list
press_load_list
answer_input_box "Open" "$(windows_path "$list")"
play_once
wait_clicks 2 10
[ "$(clicks | cut -d' ' -f1-3)" = $'left-down 700 500\nleft-up 700 500' ] ||
  fail "clicks: $(clicks)"
echo "save and load: the list came back and played"
