#!/usr/bin/env bash
# The command line of clickloom.exe: --version, a usage error and --check
# answer through the console that started it, with their exit statuses, and
# --version without a console in a box; --play 2
# FILE plays two passes of the list, then ends with success; and FILE opens
# the window with the list loaded, which Save List writes back byte for byte.
source "$(dirname "$0")/e2e_lib.sh" "$1"
exe="$bin_dir/clickloom.exe"

version=$(wine "$exe" --version </dev/null 2>/dev/null | tr -d '\r')
[ "$version" = "Clickloom 1.0" ] || fail "--version printed \"$version\""
status=0
errors=$(wine "$exe" --bogus </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "--bogus ended with $status, not 2"
grep -q "clickloom: unknown option '--bogus'" <<<"$errors" || fail "--bogus printed: $errors"
report=$(wine "$exe" --check </dev/null 2>/dev/null | tr -d '\r')
grep -qx "stop: Esc from Windows programs only; elsewhere clickloom --stop" <<<"$report" ||
  fail "--check printed: $report"

# Started with no console (from its icon), --version shows a box wide
# enough for its title: a message box would fit its short text alone.
(cd "$work" && wine start /unix "$exe" --version </dev/null >/dev/null 2>&1)
box=$(wait_window Clickloom)
width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
[ "$width" -ge 300 ] || fail "the --version box is $width pixels wide"
sleep 0.3
xdotool key Return
window_gone Clickloom 5 || fail "Enter left the --version box open"

start_recorder
list="$work/list.cla"
printf '%s' $'"< Left Click > at (700,500)"\r\n"-"\r\n"10-0700-0500-000"\r\n' >"$list"
status=0
timeout 30 wine "$exe" --play 2 "$(windows_path "$list")" </dev/null >>"$work/wine.log" 2>&1 ||
  status=$?
[ "$status" -eq 0 ] || fail "--play 2 ended with $status, not 0"
[ "$(clicks | cut -d' ' -f1-3)" = "$(printf 'left-down 700 500\nleft-up 700 500\n%.0s' 1 2)" ] ||
  fail "clicks: $(clicks)"
start clickloom "$(windows_path "$list")"
wait_window Clickloom >/dev/null
sleep 0.5
copy="$work/copy.cla"
press_save_list
answer_input_box "Save As" "$(windows_path "$copy")"
for _ in $(seq 50); do [ -s "$copy" ] && break; sleep 0.1; done
cmp -s "$list" "$copy" || fail "saved back: $(od -c "$copy" | head -10)"
echo "command line: --version, a usage error, --play 2 FILE and FILE"
