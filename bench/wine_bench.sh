#!/usr/bin/env bash
# Runs one Windows benchmark program under Wine and makes sure it ran whole.
# Its status alone cannot tell: Wine ends a process with status 0, and
# without a word, when the process's Wine server goes away (a `wineserver -k`
# of the same prefix from another script, or the server's end). So a run
# counts only with status 0 and the program's last line on standard error,
# "PROGRAM: every figure printed" (bench::EveryFigurePrinted). Otherwise this
# says how far the run came and how long the prefix's server outlived it, and
# ends with status 1. Run on an X display, with WINEPREFIX set.
#   wine_bench.sh PROGRAM.exe [ARGUMENT...]
# The program's figures go to standard output as it prints them.
set -u
exe=$1
program=$(basename "$exe" .exe)
# shellcheck source=bench/wine_server.sh
source "$(dirname "$0")/wine_server.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
  wine "$@" 2>"$work/stderr" | tee "$work/stdout"
  echo "${PIPESTATUS[0]}" >"$work/status"
) &
run=$!
# The server that the run started with (or started itself, soon after).
server=''
for _ in $(seq 100); do
  server=$(wine_server_of_prefix)
  [ -n "$server" ] && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
wait "$run"
status=$(cat "$work/status")
# A Windows program's text mode ends its lines with CR LF.
tr -d '\r' <"$work/stderr" | grep -qxF "$program: every figure printed" && [ "$status" -eq 0 ] &&
  exit 0

{
  last=$(tail -n 1 "$work/stdout" | sed -n 's/^{"figure": "\([^"]*\)".*/\1/p')
  echo "wine_bench: $* ended with status $status before printing all its figures" \
    "(the last one printed: ${last:-none})."
  [ "$status" -ne 0 ] ||
    echo "wine_bench: under Wine a program ends so, with status 0 and no word, when its Wine" \
      "server goes away (another script's 'wineserver -k' for WINEPREFIX=$WINEPREFIX, or the" \
      "server's end); a server left idle ends 2 s or more after its last program, or never."
  if [ -z "$server" ]; then
    echo "wine_bench: no Wine server of the prefix was seen during the run."
  else
    tenths=0
    while kill -0 "$server" 2>/dev/null && [ "$tenths" -lt 50 ]; do
      sleep 0.1
      tenths=$((tenths + 1))
    done
    if kill -0 "$server" 2>/dev/null; then
      echo "wine_bench: the prefix's server (process $server) still ran 5 s after the program."
    else
      echo "wine_bench: the prefix's server (process $server) had ended" \
        "$((tenths / 10)).$((tenths % 10)) s after the program."
    fi
  fi
  echo "wine_bench: the program's standard error, to its end:"
  tail -n 20 "$work/stderr"
} >&2
exit 1
