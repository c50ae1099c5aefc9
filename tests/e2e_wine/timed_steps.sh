#!/usr/bin/env bash
# A right click, a pause of 1 s, an end-of-actions step and a second right
# click, played once: right-button messages at both points, the second click
# the pause, the end step and its own settle time after the first.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_click right 700 500
add_pause 1
add_end_actions
add_click right 720 520
play_once
wait_clicks 4 10
sleep 0.5

expected=$'right-down 700 500\nright-up 700 500\nright-down 720 520\nright-up 720 520'
[ "$(clicks | cut -d' ' -f1-3)" = "$expected" ] || fail "clicks: $(clicks)"
gap=$(seconds_between 1 3)
within "$gap" 2.19 3.5 || fail "the second click came $gap s after the first, not 2.2 s"
echo "timed steps: the second right click $gap s after the first"
