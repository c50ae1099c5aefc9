#!/usr/bin/env bash
# On headless labwc (wlroots) with two outputs: --check names the wlroots
# paths, clicks through the virtual pointer land on native Wayland windows
# at exactly the points of the list on either output (the corners
# included, a second output left of the first at negative x), and Esc,
# taken by the layer-shell surface, stops a playback while a native window
# has the focus, reaching no window. Posiscope shows the pointer over its
# own X11 window and "?" over the native one.
#   labwc_story.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE
source "$(dirname "$0")/compositor_fixture.sh"

needs labwc Xwayland wtype wlr-randr xdotool tesseract
fixture_start_programs "$@"

# Posiscope where XWayland's root shows it: labwc opens a window on the
# output of the last one, here the left output, at negative x.
start_labwc 2 '<windowRule identifier="posiscope"><action name="MoveTo" x="100" y="100"/></windowRule>'
labwc_layout
start_labwc_recorders

echo "--check"
check_wlroots_session labwc

echo "two passes of left and right clicks, corners included"
write_list "$fixture_dir/clicks.txt" 10-0100-0200-000 01-1279-1023-000 10-0000-0000-000 \
  10--630-0220-000 01--001-0679-000
clickloom_as_user --play 2 "$fixture_dir/clicks.txt" || fail "--play ended with $?"
pass="press 1 100 200
release 1 100 200
press 3 1279 1023
release 3 1279 1023
press 1 0 0
release 1 0 0"
[ "$(presses)" = "$pass"$'\n'"$pass" ] || fail "the recorder saw: $(presses)"
# (-630, 220) and (-1, 679) are (10, 20) and (639, 479) on the left output.
left_pass="press 1 10 20
release 1 10 20
press 3 639 479
release 3 639 479"
[ "$(presses "$left_log")" = "$left_pass"$'\n'"$left_pass" ] ||
  fail "the recorder on the left output saw: $(presses "$left_log")"

echo "Esc stops a playback while a native Wayland window has the focus"
: >"$recorder_log"
write_list "$fixture_dir/long.txt" 10-0300-0400-000 00-0000-0000-030 10-0500-0600-000
clickloom_as_user --play 1 "$fixture_dir/long.txt" &
playback=$!
wait_for 10 grep -q '^release 1 300 400' "$recorder_log" || fail "the first click never came"
# The pause lets the program see wtype's new keyboard before the key comes.
as_user wtype -s 500 -k Escape
status=0
wait "$playback" || status=$?
[ "$status" -eq 3 ] || fail "--play ended with $status after Esc, not 3 (stopped)"
[ "$(presses)" = $'press 1 300 400\nrelease 1 300 400' ] || fail "the recorder saw: $(presses)"
! grep -q '^key' "$recorder_log" "$left_log" || fail "Esc reached a window during the playback"

echo "Posiscope: the pointer over its own X11 window, then over the native window"
posiscope_sees_pointer
echo "passed"
