#!/usr/bin/env bash
# The typical road: a left click at a point added, Start Loop answered 3,
# and three left clicks land there, each after the settle time.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
add_click left 700 500
press_start_loop
answer_input_box "Enter Times To Loop" 3
wait_clicks 6 10
sleep 0.5

expected=$(printf 'left-down 700 500\nleft-up 700 500\n%.0s' 1 2 3)
[ "$(clicks | cut -d' ' -f1-3)" = "$expected" ] || fail "clicks: $(clicks)"
# The cursor moves between the clicks' points only once, so each later click
# comes one settle time (0.2 s) after the one before it.
for pair in "1 3" "3 5"; do
  # shellcheck disable=SC2086
  gap=$(seconds_between $pair)
  within "$gap" 0.19 1.5 || fail "a click came $gap s after the one before"
done
echo "typical road: 3 left clicks at (700, 500)"
