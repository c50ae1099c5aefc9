#!/usr/bin/env bash
# On headless weston, a desktop that lets no program click: --play of a list
# with clicks ends with status 4 and says why on standard error, clicking
# nothing; --check says the same.
#   weston_story.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE
source "$(dirname "$0")/compositor_fixture.sh"

command -v weston >/dev/null || fixture_skip "weston is not installed (scripts/install-deps)"
command -v Xwayland >/dev/null || fixture_skip "Xwayland is not installed (scripts/install-deps)"
fixture_start_programs "$@"

wayland_socket=wayland-clickloom-18
start_compositor weston --backend=headless-backend.so --xwayland --socket="$wayland_socket" \
  --width=1280 --height=1024 --idle-time=0 --log="$fixture_dir/weston.log"
wait_for 10 test -S "$runtime_dir/$wayland_socket" || fixture_skip "headless weston did not start"
wait_for 10 grep -q 'xserver listening on display' "$fixture_dir/weston.log" ||
  fail "weston started no XWayland"
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$fixture_dir/weston.log")
start_recorder

# What the desktop portal lacks is its own to say (the GNOME and KDE stories
# check its words): no portal runs, or none of its backends opens a
# remote-desktop session on weston.
why='The desktop "weston" lets no program click: it offers no virtual pointer (zwlr_virtual_pointer_manager_v1), and '
# Read from files: a portal that the program's bus started may outlive the
# bus, holding a pipe open until the fixture stops it.

echo "--check"
status=0
clickloom_as_user --check > "$fixture_dir/check.out" || status=$?
check=$(cat "$fixture_dir/check.out")
[ "$status" -eq 4 ] || fail "--check ended with $status on weston, not 4"
clicks=$(sed -n 's/^clicks: //p' <<<"$check")
[[ "$clicks" == "none ($why"*".)" ]] || fail "--check said: $check"
expected_check="session: Wayland (weston)
clicks: $clicks
stop: Esc from X11 windows only; elsewhere clickloom --stop
posiscope sees the pointer: over X11 windows only; elsewhere it shows that it cannot"
[ "$check" = "$expected_check" ] || fail "--check said: $check"

echo "--play clicks nothing and ends with status 4"
write_list "$fixture_dir/clicks.txt" 10-0100-0200-000 01-0640-0512-000
status=0
clickloom_as_user --play 1 "$fixture_dir/clicks.txt" > /dev/null 2> "$fixture_dir/play.errors" ||
  status=$?
[ "$status" -eq 4 ] || fail "--play ended with $status on weston, not 4"
grep -qF "$why" "$fixture_dir/play.errors" || fail "standard error said: $(cat "$fixture_dir/play.errors")"
[ -z "$(presses)" ] || fail "the recorder saw: $(presses)"
echo "passed"
