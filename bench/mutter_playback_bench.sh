#!/usr/bin/env bash
# The figures of a playback on GNOME (headless mutter; clicks through the
# remote-desktop portal, seen by a native Wayland window), one JSON object a
# line as render_benchmarks.py reads them:
#   mutter_move_to_press  for each click, its press's time less its move's, ms
#                         (the compositor's event times, whole ms); not for
#                         the first click of a run, during whose settle the
#                         consent dialog closes under the pointer, so that
#                         the window sees the pointer come back, not the move
#   mutter_playback_cpu   the program's CPU share from the first press of a
#                         60-click playback to its last, %
# Where the clicks go through libei (mutter 45 and later with the system's
# libei, as in the Debian 13 root), the same figures are named
# mutter_libei_move_to_press and mutter_libei_playback_cpu.
# Run by scripts/bench through the Wayland stories' fixture:
#   bash tests/e2e_wayland/as_test_user.sh bench/mutter_playback_bench.sh \
#        CLICKLOOM WAYLAND_CLICK_RECORDER MUTTER_HAND
# shellcheck source=../tests/e2e_wayland/story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
runs=3
clicks=60

start_mutter
start_recorder
start_hand
figure=mutter
portal_through_libei && figure=mutter_libei

# 60 left clicks, each on a point of its own (so that each has its move),
# away from Clickloom's window.
{
  for i in $(seq 0 $((clicks - 1))); do
    printf '"< Left Click > at (%d,%d)"\r\n' $((600 + i % 10 * 60)) $((450 + i / 10 * 80))
  done
  printf '"-"\r\n'
  for i in $(seq 0 $((clicks - 1))); do
    printf '"10-%04d-%04d-000"\r\n' $((600 + i % 10 * 60)) $((450 + i / 10 * 80))
  done
} >clicks.cla

# presses_reach COUNT: true once the recorder has seen COUNT presses, within 5 s.
presses_reach() {
  local tries=50
  until [ "$(grep -c '^press' recorder.log)" -ge "$1" ]; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}

# cpu_ticks PID: the process's CPU time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)
shares=()
: >move_to_press
for run in $(seq "$runs"); do
  seen_before=$(grep -c '^press' recorder.log || true)
  lines_before=$(wc -l <recorder.log)
  start_playback 1
  give_consent_on_gnome
  until [ "$(grep -c '^press' recorder.log)" -gt "$seen_before" ]; do
    kill -0 "$playback" 2>/dev/null || fail "run $run: the playback ended without a click"
    sleep 0.01
  done
  first_ticks=$(cpu_ticks "$playback")
  first_time=$(date +%s%N)
  # The last reading before the last press: the program ends right after it,
  # and through libei, whose events are not answered, may end before the
  # compositor has handed its last click on.
  until [ "$(grep -c '^press' recorder.log)" -ge $((seen_before + clicks)) ]; do
    if ! ticks=$(cpu_ticks "$playback" 2>/dev/null); then
      presses_reach $((seen_before + clicks)) || fail "run $run: the playback ended before its last click"
      break
    fi
    last_ticks=$ticks
    last_time=$(date +%s%N)
    sleep 0.01
  done
  finish_playback || fail "run $run: the playback ended with status $?"
  shares+=("$(awk -v t="$((last_ticks - first_ticks))" -v hz="$ticks_per_second" \
    -v ns="$((last_time - first_time))" 'BEGIN { printf "%.3f", 100 * t / hz / (ns / 1e9) }')")
  # Each press's time less that of the first motion to its point since the
  # press before: the compositor repeats a motion where the pointer rests
  # when the surfaces under it change.
  tail -n +$((lines_before + 1)) recorder.log | awk '
    $1 == "motion" && !(($2 " " $3) in at) { at[$2 " " $3] = $4 }
    $1 == "press" && presses++ > 0 && ($3 " " $4) in at { print $5 - at[$3 " " $4] }
    $1 == "press" { delete at }' >>move_to_press
done

join() { paste -sd, -; }
echo "{\"figure\": \"${figure}_move_to_press\", \"unit\": \"ms\", \"samples\": [$(join <move_to_press)]}"
echo "{\"figure\": \"${figure}_playback_cpu\", \"unit\": \"%\", \"samples\": [$(printf '%s\n' "${shares[@]}" | join)]}"
