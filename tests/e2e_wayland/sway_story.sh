#!/usr/bin/env bash
# On headless sway with two outputs: clicks through the wlroots virtual
# pointer land on native Wayland windows at exactly the points of the list,
# on either output, Esc (by the keyboard map, with any modifiers) taken by
# the layer-shell surface stops a playback from whichever window has the
# focus (and reaches no window), Posiscope shows the pointer over an X11 window and
# no number where it cannot see it, and --check says so. At scale 2 every
# number is a logical pixel.
#   sway_story.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE
source "$(dirname "$0")/compositor_fixture.sh"

needs sway Xwayland wtype tesseract
fixture_start_programs "$@"

# A second output left of the primary one and lower: the layout reaches
# left of the program's (0, 0).
sway_outputs=2
start_sway 'output HEADLESS-2 mode 640x480 position -640 200' \
  'for_window [title="^Posiscope$"] move absolute position 100 100'
start_sway_recorders

echo "--check"
check_wlroots_session sway

echo "two passes of left and right clicks, corners included"
write_list "$fixture_dir/clicks.txt" 10-0100-0200-000 01-0640-0512-000 10-0000-0000-000 \
  01-1279-1023-000 10--630-0220-000 01--001-0679-000
clickloom_as_user --play 2 "$fixture_dir/clicks.txt" || fail "--play ended with $?"
expected_presses=""
for pass in 1 2; do
  expected_presses+="press 1 100 200
release 1 100 200
press 3 640 512
release 3 640 512
press 1 0 0
release 1 0 0
press 3 1279 1023
release 3 1279 1023
"
done
presses_become "${expected_presses%$'\n'}" || fail "the recorder saw: $(presses)"
# (-630, 220) and (-1, 679) are (10, 20) and (639, 479) on the left output.
expected_left="press 1 10 20
release 1 10 20
press 3 639 479
release 3 639 479"
presses_become "$expected_left"$'\n'"$expected_left" "$left_log" ||
  fail "the recorder on the left output saw: $(presses "$left_log")"

echo "scale 2: the points typed, the clicks and XWayland's numbers are logical pixels"
swaymsg_as_user 'output HEADLESS-1 scale 2'
# The layout in logical pixels: HEADLESS-1 (0, 0) 640 x 512 and the left
# output (-640, 200) 640 x 480, so XWayland's root (what Posiscope and F8
# read; it counts from the origin) is 640 x 680.
root_size() { as_user xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
wait_for 5 test "$(root_size)" = 640x680 || fail "at scale 2 XWayland's root is $(root_size), not 640x680"
: > "$recorder_log"
write_list "$fixture_dir/scaled.txt" 10-0100-0200-000 01-0639-0511-000 10-0900-0900-000
clickloom_as_user --play 1 "$fixture_dir/scaled.txt" || fail "--play at scale 2 ended with $?"
# (900, 900) is past the layout: the nearest edge, (639, 511).
presses_become "press 1 100 200
release 1 100 200
press 3 639 511
release 3 639 511
press 1 639 511
release 1 639 511" || fail "at scale 2 the recorder saw: $(presses)"
swaymsg_as_user 'output HEADLESS-1 scale 1'
wait_for 5 test "$(root_size)" = 1280x1024 || fail "back at scale 1 XWayland's root is $(root_size)"

echo "Esc stops a playback while a native Wayland window has the focus"
: > "$recorder_log"
swaymsg_as_user '[title="wayland click recorder"] focus'
write_list "$fixture_dir/long.txt" 10-0300-0400-000 00-0000-0000-030 10-0500-0600-000
clickloom_as_user --play 1 "$fixture_dir/long.txt" &
playback=$!
wait_for 10 grep -q '^release 1 300 400' "$recorder_log" || fail "the first click never came"
# The headless seat has no keyboard until wtype makes one: the pause lets
# the program see the new keyboard before the key comes, as on a desktop
# whose keyboard is there from the start. Each wtype brings a keyboard map
# of its own, its keys numbered in the order given: F2 has Esc's code
# there, and Escape (held with Ctrl) the next one.
as_user wtype -s 500 -k F2
sleep 0.5
kill -0 "$playback" 2>/dev/null || fail "F2, on Esc's key code, stopped the playback"
as_user wtype -s 500 -k F3 -M ctrl -k Escape -m ctrl
status=0
wait "$playback" || status=$?
[ "$status" -eq 3 ] || fail "--play ended with $status after Esc, not 3 (stopped)"
presses_become $'press 1 300 400\nrelease 1 300 400' || fail "the recorder saw: $(presses)"
! grep -q '^key' "$recorder_log" || fail "Esc reached the focused window during the playback"
echo "Posiscope: the pointer over its own X11 window, then over the native window"
swaymsg_as_user '[title="wayland click recorder"] fullscreen disable'
posiscope_sees_pointer
echo "passed"
