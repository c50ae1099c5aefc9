#!/usr/bin/env bash
# Posiscope on GNOME (headless mutter), where it reads the pointer from the
# screen cast's cursor metadata, beside a bare reader of the same stream
# (bench_screen_cast_reader: the portal session and the PipeWire streams
# alone, polled as often, no window): each one's CPU share, and mutter's
# while it serves the stream, with the pointer still and with a hand on the
# mouse (the fixture's hand moving it a pixel each 10 ms). Read from outside,
# from /proc. One JSON object a line, as render_benchmarks.py reads them:
#   screen_cast_cpu_<program>_<still|moving>          %
#   screen_cast_mutter_cpu_<program|none>_<still|moving>   %
# Run by scripts/bench through the Wayland stories' fixture:
#   bash tests/e2e_wayland/as_test_user.sh bench/posiscope_screen_cast_bench.sh \
#        POSISCOPE BENCH_SCREEN_CAST_READER WAYLAND_CLICK_RECORDER MUTTER_HAND [--quick]
# shellcheck source=../tests/e2e_wayland/story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
runs=3
seconds=5
[ "${2:-}" = "--quick" ] && runs=1 && seconds=2

start_mutter
start_recorder
start_hand
mutter_pid=$(pgrep -u "$(id -u)" -x mutter | head -n 1) || fail "no mutter process"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)
share() {  # share TICKS NANOSECONDS: the CPU share, %
  awk -v t="$1" -v hz="$ticks_per_second" -v ns="$2" 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }'
}
# measure PID LABEL MOVING: one run's shares of the program and of mutter.
measure() {
  local started program_before mutter_before
  started=$(date +%s%N)
  program_before=$(cpu_ticks "$1")
  mutter_before=$(cpu_ticks "$mutter_pid")
  if [ "$3" = moving ]; then
    answer "wiggle $seconds"
  else
    sleep "$seconds"
  fi
  local elapsed=$(($(date +%s%N) - started))
  program_shares+=("$(share $(($(cpu_ticks "$1") - program_before)) "$elapsed")")
  mutter_shares+=("$(share $(($(cpu_ticks "$mutter_pid") - mutter_before)) "$elapsed")")
}
join() { printf '%s\n' "$@" | paste -sd, -; }
figure() { echo "{\"figure\": \"$1\", \"unit\": \"%\", \"samples\": [$2]}"; }

# Mutter's own share, with no screen cast.
for state in still moving; do
  program_shares=()
  mutter_shares=()
  for _ in $(seq "$runs"); do measure "$mutter_pid" none "$state"; done
  figure "screen_cast_mutter_cpu_none_$state" "$(join "${mutter_shares[@]}")"
done

# The first program asks the screen cast's consent, which the hand gives and
# which the next one finds remembered (one token serves both programs).
first=1
for program in posiscope bench_screen_cast_reader; do
  "$bin/$program" >"$program.out" 2>"$program.log" &
  pid=$!
  if [ $first -eq 1 ]; then
    give_screen_cast_consent_on_gnome
    first=0
  fi
  answer "wiggle 1"  # the stream running and the first buffers read
  label=${program#bench_}
  for state in still moving; do
    program_shares=()
    mutter_shares=()
    for _ in $(seq "$runs"); do measure "$pid" "$label" "$state"; done
    figure "screen_cast_cpu_${label}_$state" "$(join "${program_shares[@]}")"
    figure "screen_cast_mutter_cpu_${label}_$state" "$(join "${mutter_shares[@]}")"
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
grep -q '^[0-9]' bench_screen_cast_reader.out || fail "the bare reader never read the pointer"
