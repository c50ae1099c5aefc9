#!/usr/bin/env bash
# A playback's CPU under Wine beside the least a Win32 program does for the
# same calls: `clickloom.exe --play N` of a left click, a 1 s pause and a left
# click, and bench_playback_calls.exe N, which makes the calls that such a
# playback must make and nothing else (a shown window's caption telling each
# pass, SetCursorPos, the 0.2 s settles, mouse_event calls and the pause),
# and the same calls without the window (--bare). Each is timed
# from outside, as the CPU time of its whole process (wait4), for 20 passes
# and for 2: the difference over 18 passes is a pass's cost, the start and the
# window left out. Rounds take the runs of the three in turns. Run on an X display,
# with WINEPREFIX set.
#   wine_playback_bench.sh CLICKLOOM_EXE PLAYBACK_CALLS_EXE [--quick]
# Prints JSON lines, in ms: win32_playback_pass_cpu, its reference
# win32_playback_pass_cpu_calls and ..._calls_bare, and the 2-pass runs.
set -euo pipefail
clickloom=$1 calls=$2
runs=3
[ "${3:-}" = "--quick" ] && runs=1
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT

# The points lie outside the program's window, as on GTK's row.
codes=(10-0900-0700-000 00-0000-0000-001 10-1000-0800-000)
{
  for code in "${codes[@]}"; do printf '"%s"\r\n' "$code"; done
  printf '"-"\r\n'
  for code in "${codes[@]}"; do printf '"%s"\r\n' "$code"; done
} >"$work/passes.txt"
list=$(winepath -w "$work/passes.txt")

wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p # kept running: no run pays for the server's start

cpu_ms() {
  python3 -c 'import os, sys
pid = os.spawnvp(os.P_NOWAIT, sys.argv[1], sys.argv[1:])
_, status, usage = os.wait4(pid, 0)
if status:
    sys.exit("%s ended with status %d" % (sys.argv[2], os.waitstatus_to_exitcode(status)))
print(round((usage.ru_utime + usage.ru_stime) * 1000, 2))' "$@"
}

declare -A per_pass two_passes
measure() { # measure SUFFIX COMMAND... (the passes' count goes in for {})
  local name=pass$1 many two
  shift
  many=$(cpu_ms "${@/#\{\}/20}")
  two=$(cpu_ms "${@/#\{\}/2}")
  per_pass[$name]+="${per_pass[$name]:+,}$(python3 -c "print(round(($many - $two) / 18, 3))")"
  two_passes[$name]+="${two_passes[$name]:+,}$two"
}
for _ in $(seq "$runs"); do
  measure "" wine "$clickloom" --play {} "$list"
  measure _calls wine "$calls" {}
  measure _calls_bare wine "$calls" {} --bare
done

for name in "" _calls _calls_bare; do
  echo "{\"figure\": \"win32_playback_pass_cpu$name\", \"unit\": \"ms\", \"samples\": [${per_pass[pass$name]}]}"
  echo "{\"figure\": \"win32_playback_two_passes_cpu$name\", \"unit\": \"ms\", \"samples\": [${two_passes[pass$name]}]}"
done
