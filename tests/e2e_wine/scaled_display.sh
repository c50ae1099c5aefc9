#!/usr/bin/env bash
# On a display scaled to 150 % (144 dpi) the main window is laid out at that
# scale, and a click typed in as (700, 500) puts the cursor on that physical
# pixel. (Wine at 144 dpi delivers the button events of mouse_event to a
# point of its own unscaled coordinates, so the recorder is not used here.)
source "$(dirname "$0")/e2e_lib.sh" "$1"

set_dpi 144
start_clickloom
read -r width height < <(xwininfo -id "$(wait_window Clickloom)" |
  awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
# The client area's twips from the layout table, in pixels at 144 dpi,
# rounded to the nearest as Windows scales them.
read -r _ _ twips_wide twips_high < <(layout_place frmMain frmMain)
expected="$(((twips_wide * 144 + 720) / 1440)) $(((twips_high * 144 + 720) / 1440))"
[ "$width $height" = "$expected" ] || fail "the client area is $width x $height at 144 dpi"

add_click left 700 500
play_once
sleep 0.5
location=$(xdotool getmouselocation | cut -d' ' -f1-2)
[ "$location" = "x:700 y:500" ] || fail "the cursor went to $location"
echo "scaled display: laid out at 144 dpi, the cursor put on (700, 500)"
