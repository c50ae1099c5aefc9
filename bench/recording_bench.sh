#!/usr/bin/env bash
# F9's recording of the user's clicks while nothing is clicked, measured from
# outside the program: the real program waits idle in its own event loop
# while bench_moving_pointer (an X client of its own, XTest) moves the X
# pointer a pixel a millisecond along a line across the main window, as a
# hand moves a mouse (under Wine, its X11 driver takes each motion over its
# windows as device input). F9 and Esc are real key presses (XTest). The CPU
# time of every thread of the program's process is read from /proc, and
# under Wine the Wine server's beside it; rounds take the idle window and the
# recording in turns. Run on an X display; under Wine, with WINEPREFIX set.
#   recording_bench.sh PREFIX ROUNDS SECONDS POINTER_MOVER COMMAND...
# Prints JSON lines, in %: PREFIX idle_window_cpu and idle_recording_cpu, and
# under Wine the server's during each (..._wineserver).
set -euo pipefail
prefix=$1 rounds=$2 seconds=$3 mover=$4
shift 4

fail() {
  echo "recording_bench: $*" >&2
  exit 1
}
# shellcheck source=bench/wine_server.sh
source "$(dirname "$0")/wine_server.sh"

"$@" </dev/null >/dev/null 2>&1 &
program=$!
cleanup() {
  [ -z "${moving:-}" ] || kill "$moving" 2>/dev/null || true
  kill "$program" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Clickloom$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the main window did not show"
grep -qa 'clickloom' "/proc/$program/cmdline" || fail "process $program is not the program"
server=
if [ -n "${WINEPREFIX:-}" ]; then
  server=$(wine_server_of_prefix)
  [ -n "$server" ] || fail "no Wine server of $WINEPREFIX"
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowfocus --sync "$window"
sleep 1

# CPU time of all threads of a process, in ns.
cpu_ns() {
  local total=0 run
  for task in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$task" 2>/dev/null || continue
    total=$((total + run))
  done
  echo "$total"
}
now_ns() { date +%s%N; }

"$mover" $((Y + HEIGHT / 2)) &
moving=$!
sleep 1

share() { # share PID FROM_CPU FROM_TIME
  python3 -c "print(round(100 * ($(cpu_ns "$1") - $2) / ($(now_ns) - $3), 3))"
}
window_shares=() recording_shares=() window_server=() recording_server=()
measure() { # measure ARRAY SERVER_ARRAY
  local program_cpu server_cpu=0 start
  program_cpu=$(cpu_ns "$program")
  [ -z "$server" ] || server_cpu=$(cpu_ns "$server")
  start=$(now_ns)
  sleep "$seconds"
  eval "$1+=($(share "$program" "$program_cpu" "$start"))"
  [ -z "$server" ] || eval "$2+=($(share "$server" "$server_cpu" "$start"))"
}
for _ in $(seq "$rounds"); do
  measure window_shares window_server
  xdotool key F9
  xdotool search --onlyvisible --name '^Clickloom - recording' >/dev/null 2>&1 ||
    sleep 0.5
  xdotool search --onlyvisible --name '^Clickloom - recording' >/dev/null 2>&1 ||
    fail "F9 did not start a recording"
  measure recording_shares recording_server
  xdotool key Escape
  sleep 0.5
done

print() { # print FIGURE SAMPLES...
  local name=$1
  shift
  echo "{\"figure\": \"$name\", \"unit\": \"%\", \"samples\": [$(IFS=,; echo "$*")]}"
}
print "${prefix}idle_window_cpu" "${window_shares[@]}"
print "${prefix}idle_recording_cpu" "${recording_shares[@]}"
if [ -n "$server" ]; then
  print "${prefix}idle_window_cpu_wineserver" "${window_server[@]}"
  print "${prefix}idle_recording_cpu_wineserver" "${recording_server[@]}"
fi
