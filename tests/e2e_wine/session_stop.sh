#!/usr/bin/env bash
# Two clickloom.exe playing at once: one Esc, while another Windows program
# has the keyboard, stops them both; and clickloom.exe --stop stops a
# playback from a shell, ending with 0, and with 1 when none was playing.
source "$(dirname "$0")/e2e_lib.sh" "$1"
exe="$bin_dir/clickloom.exe"

start_recorder
list="$work/list.cla"
printf '%s' $'"< Left Click > at (700,500)"\r\n"-"\r\n"10-0700-0500-000"\r\n' >"$list"

# play_1000 NAME: a --play of 1,000 passes whose status lands in $work/NAME.
play_1000() {
  (
    status=0
    wine "$exe" --play 1000 "$(windows_path "$list")" </dev/null >>"$work/wine.log" 2>&1 ||
      status=$?
    echo "$status" >"$work/$1"
  ) &
  started+=($!)
}
# ended NAME: waits up to 5 s for the status of play_1000 NAME.
ended() {
  for _ in $(seq 50); do
    [ -s "$work/$1" ] && { cat "$work/$1"; return 0; }
    sleep 0.1
  done
  fail "$1 still plays"
}

play_1000 first
wait_clicks 2 20
play_1000 second
# The second takes Esc through its keyboard hook, which sees the key first.
playing="^Clickloom - pass [0-9,]+ of 1,000 - Esc stops in Windows programs\$"
for _ in $(seq 200); do
  [ "$(xdotool search --onlyvisible --name "$playing" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name "$playing" 2>/dev/null | wc -l)" -ge 2 ] ||
  fail "the second one never began"
xdotool windowactivate --sync "$(wait_window "Click Recorder")" 2>/dev/null || true
xdotool key Escape
[ "$(ended first)" -eq 3 ] || fail "the first ended with $(cat "$work/first")"
[ "$(ended second)" -eq 3 ] || fail "the second ended with $(cat "$work/second")"

play_1000 third
wait_window "Clickloom - pass [0-9,]+ of 1,000 - Esc stops in Windows programs" 20 >/dev/null
status=0
wine "$exe" --stop </dev/null >>"$work/wine.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--stop ended with $status while one played"
[ "$(ended third)" -eq 3 ] || fail "the third ended with $(cat "$work/third")"
status=0
wine "$exe" --stop </dev/null >>"$work/wine.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "--stop ended with $status with none playing"
echo "under Wine: one Esc stopped two playbacks, and --stop stopped one"
