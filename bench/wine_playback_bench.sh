#!/usr/bin/env bash
# A playback's CPU under Wine beside the least a Win32 program does for the
# same calls: `clickloom.exe --play N` of a left click, a 1 s pause and a left
# click, and bench_playback_calls.exe N, which makes the calls that such a
# playback must make and nothing else (a shown window's caption telling each
# pass, SetCursorPos, the 0.2 s settles, mouse_event calls and the pause),
# and the same calls without the window (--bare). Each plays 20 passes and
# is timed from outside, its threads' CPU time read in the middle of the run
# over 14 whole passes (the start, the window's and the end left out), and
# its whole process's (wait4). Rounds take the runs of the three in turns.
# Run on an X display, with WINEPREFIX set.
#   wine_playback_bench.sh CLICKLOOM_EXE PLAYBACK_CALLS_EXE [--quick]
# Prints JSON lines, in ms: win32_playback_pass_cpu, its reference
# win32_playback_pass_cpu_calls and ..._calls_bare, and the whole runs
# (win32_playback_run_cpu...).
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

# pass_cpu_ms COMMAND...: one run of 20 passes; prints the CPU time of a pass
# and of the whole process, in ms. The pass's is read in the middle of the
# run, from the process's threads' time on the processor (schedstat, in ns),
# polled every 5 ms from outside: a pass's one long quiet stretch is its 1 s
# pause, and the CPU time between the middles of the third and the
# seventeenth of those is 14 whole passes, neither start nor end in it.
pass_cpu_ms() {
  python3 -c 'import glob, os, sys, time
def cpu_ns(pid):
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            total += int(open(stat).read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total
pid = os.spawnvp(os.P_NOWAIT, sys.argv[1], sys.argv[1:])
readings = []
while True:
    done, status, usage = os.wait4(pid, os.WNOHANG)
    if done:
        break
    readings.append((time.monotonic(), cpu_ns(pid)))
    time.sleep(0.005)
if status:
    sys.exit("%s ended with status %d" % (sys.argv[2], os.waitstatus_to_exitcode(status)))
# The quiet stretches: no more than 20 us of CPU between readings, for 0.7 s.
busy = [readings[0]] + [b for a, b in zip(readings, readings[1:]) if b[1] - a[1] > 20000]
middles = [(a[0] + b[0]) / 2 for a, b in zip(busy, busy[1:]) if b[0] - a[0] > 0.7]
if len(middles) < 17:
    sys.exit("%s: %d pauses seen in its passes, not 20" % (sys.argv[2], len(middles)))
def cpu_at(moment):
    return min(readings, key=lambda reading: abs(reading[0] - moment))[1]
print(round((cpu_at(middles[16]) - cpu_at(middles[2])) / 14 / 1e6, 3),
      round((usage.ru_utime + usage.ru_stime) * 1000, 2))' "$@"
}

declare -A per_pass whole
measure() { # measure SUFFIX COMMAND... (the passes' count goes in for {})
  local name=pass$1 figures pass run
  shift
  figures=$(pass_cpu_ms "${@/#\{\}/20}")
  read -r pass run <<<"$figures"
  per_pass[$name]+="${per_pass[$name]:+,}$pass"
  whole[$name]+="${whole[$name]:+,}$run"
}
for _ in $(seq "$runs"); do
  measure "" wine "$clickloom" --play {} "$list"
  measure _calls wine "$calls" {}
  measure _calls_bare wine "$calls" {} --bare
done

for name in "" _calls _calls_bare; do
  echo "{\"figure\": \"win32_playback_pass_cpu$name\", \"unit\": \"ms\", \"samples\": [${per_pass[pass$name]}]}"
  echo "{\"figure\": \"win32_playback_run_cpu$name\", \"unit\": \"ms\", \"samples\": [${whole[pass$name]}]}"
done
