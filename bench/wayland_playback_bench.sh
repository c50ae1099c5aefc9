#!/usr/bin/env bash
# A playback on headless sway (clicks through the wlroots virtual pointer)
# beside the same playback on Xvfb (XTest): the time from each cursor move to
# its button press as the clicked program sees it, and the CPU time of the
# whole `clickloom --play` process. Prints figures as scripts/bench reads them
# (one JSON object a line); exits 77 when sway cannot be brought up.
#   wayland_playback_bench.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE X_CLICK_RECORDER [--quick]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
x_recorder=$4
runs=3
[ "${5:-}" = "--quick" ] && runs=1
source "$here/../tests/e2e_wayland/compositor_fixture.sh"
command -v sway >/dev/null || fixture_skip "sway is not installed"
command -v Xvfb >/dev/null || fixture_skip "Xvfb is not installed"
fixture_start_programs "$1" "$2" "$3"

# 20 passes of a left click, a 1 s pause and a left click.
# The points lie outside the program's own window, wherever each desktop puts it.
write_list "$fixture_dir/passes.txt" 10-1000-0900-000 00-0000-0000-001 10-1200-0300-000

# The CPU time in ms of the command (its own and that of everything it waited for).
cpu_ms() {
  python3 -c 'import os, sys
pid = os.spawnvp(os.P_NOWAIT, sys.argv[1], sys.argv[1:])
_, status, usage = os.wait4(pid, 0)
if status:
    sys.exit("the playback ended with status %d" % os.waitstatus_to_exitcode(status))
print(round((usage.ru_utime + usage.ru_stime) * 1000, 2))' "$@"
}

# From a log of "motion X Y T" and "press B X Y T" lines: for each press, its
# time less that of the last motion before it, less the 0.2 s settle. A
# press after the pointer came onto the window with no motion since (the
# first, on sway) has no move time to count from and is left out.
move_to_press() {
  awk '$1 == "motion" { moved = $NF } $1 == "enter" { moved = "" }
       $1 == "press" && moved != "" { printf "%s%d", sep, $NF - moved - 200; sep = ", " }' "$1"
}

# figure NAME UNIT SAMPLES
figure() { echo "{\"figure\": \"$1\", \"unit\": \"$2\", \"samples\": [$3]}"; }

run_playbacks() {  # run_playbacks DESKTOP: the figures of $runs playbacks on it
  local cpu="" delays="" run
  for run in $(seq "$runs"); do
    : > "$recorder_log"
    cpu+="${cpu:+, }$(cpu_ms "${as_root_prefix[@]}" env -i PATH=/usr/bin:/bin HOME="$fixture_home" \
      XDG_RUNTIME_DIR="$runtime_dir" WAYLAND_DISPLAY="$wayland_socket" DISPLAY="$x_display" \
      NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory "$clickloom" --play 20 "$fixture_dir/passes.txt")"
    delays+="${delays:+, }$(move_to_press "$recorder_log")"
  done
  figure "playback_move_to_press_$1" ms "$delays"
  figure "playback_cpu_$1" ms "$cpu"
}

# sway, with the native Wayland recorder filling its output.
start_sway
start_recorder
run_playbacks sway

# Xvfb, with the X recorder over the whole screen; no Wayland here.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$fixture_dir/x-number" 2>/dev/null &
fixture_pids+=("$!")
wait_for 10 test -s "$fixture_dir/x-number" || fixture_skip "Xvfb did not start"
wayland_socket=""
x_display=:$(cat "$fixture_dir/x-number")
: > "$recorder_log"
as_user "$x_recorder" 0 0 1280 1024 >> "$recorder_log" 2>/dev/null &
wait_for 10 grep -q '^ready' "$recorder_log" || fixture_skip "the X recorder did not start"
run_playbacks x11
