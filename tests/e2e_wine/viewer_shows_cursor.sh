#!/usr/bin/env bash
# The viewer, started on its own, shows where the cursor is as it moves:
# its labels read back from the screen by OCR.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start posiscope
wait_window Posiscope >/dev/null
for point in "321 654" "1050 87" "0 0"; do
  read -r x y <<<"$point"
  xdotool mousemove "$x" "$y"
  sleep 0.3
  text=$(read_viewer)
  [[ " $text " == *" X-$x Y-$y "* ]] || fail "with the cursor at ($x, $y) the viewer reads: $text"
done
echo "viewer shows the cursor: (321, 654), (1050, 87) and (0, 0) read back"
