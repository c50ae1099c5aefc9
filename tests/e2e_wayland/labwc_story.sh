#!/usr/bin/env bash
# On headless labwc (wlroots) with two outputs: --check names the wlroots
# paths, clicks through the virtual pointer land on native Wayland windows
# at exactly the points of the list on either output (the corners
# included, a second output left of the first at negative x), and Esc,
# taken by the layer-shell surface, stops a playback while a native window
# has the focus, reaching no window.
#   labwc_story.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE
source "$(dirname "$0")/compositor_fixture.sh"

needs labwc Xwayland wtype wlr-randr
fixture_start_programs "$@"

# labwc has no output settings of its own: the outputs are laid out once it
# runs, by the output-management protocol; the program it starts is given
# its display names.
start_compositor env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman labwc \
  -s "sh -c 'echo \$WAYLAND_DISPLAY \$DISPLAY > $runtime_dir/displays'"
wait_for 10 test -s "$runtime_dir/displays" || fixture_skip "headless labwc did not start"
read -r wayland_socket x_display <"$runtime_dir/displays"
[ -n "$x_display" ] || fail "labwc started no XWayland"
as_user wlr-randr --output HEADLESS-1 --custom-mode 1280x1024 --pos 0,0 \
  --output HEADLESS-2 --custom-mode 640x480 --pos -640,200 || fail "the outputs could not be laid out"

left_log=$fixture_dir/left-recorder.log
start_recorder "$recorder_log" 0
start_recorder "$left_log" 1
# GDK numbers the outputs in the order the compositor announced them.
if grep -q '^ready 640 480$' "$recorder_log"; then
  swapped=$left_log
  left_log=$recorder_log
  recorder_log=$swapped
fi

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
echo "passed"
