#!/usr/bin/env bash
# KDE: headless kwin_wayland with the desktop's own portal, which starts a
# remote-desktop session without a dialog. Clickloom's window runs on
# kwin's Xwayland; its clicks go through the portal to a native Wayland
# window, every point of two passes exactly, and --check says that no
# consent is asked. On a session bus where no portal runs, it clicks
# nothing and says so.
#   bash kde_story.sh RUNTIME
# shellcheck source=story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
kwin=$(command -v kwin_wayland) || skip "kwin_wayland is not installed"
[ -x /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde ] ||
  ls /usr/lib/*/libexec/xdg-desktop-portal-kde >/dev/null 2>&1 ||
  skip "xdg-desktop-portal-kde is not installed"
# Where the system refuses the binary's file capability, a copy of it
# without the capability runs (under the same name, which kwin expects).
if ! "$kwin" --version >/dev/null 2>&1; then
  cp "$kwin" "$bin/kwin_wayland"
  kwin=$bin/kwin_wayland
fi

start_media_services
"$kwin" --virtual --width 1280 --height 1024 --socket clickloom-e2e-kde --xwayland \
  --no-lockscreen -- "$first_program" >kwin.log 2>&1 &
enter_session KDE
start_recorder
# Away from Clickloom's window at the top left; the output's last pixel; a
# point past it, taken to its edge as a cursor stays on the screen.
write_clicks "L 700 100" "R 640 800" "L 1279 1023" "L 1500 1100"

# --check names the portal, and that this desktop asks no consent.
check=$(timeout 10 "$bin/clickloom" --check 2>/dev/null) || fail "--check ended with $? on KDE"
grep -qxF 'clicks: remote-desktop portal (the desktop asks for no consent)' <<<"$check" ||
  fail "--check said: $check"

# A bus of its own that starts no service: no portal.
cat >bare_bus.conf <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/>
  </policy>
</busconfig>
CONF
status=0
NO_AT_BRIDGE=1 dbus-run-session --config-file=bare_bus.conf -- "$bin/clickloom" --play 1 clicks.cla \
  >clickloom.log 2>&1 || status=$?
[ "$status" -eq 4 ] || fail "--play with no portal ended with status $status, not 4"
grep -q 'no desktop portal runs' clickloom.log || fail "no portal, and nothing said: $(cat clickloom.log)"
[ -z "$(presses)" ] || fail "clicks without a portal: $(presses | tr '\n' ';')"

started=$(date +%s%N)
start_playback 2
finish_playback || fail "the playback ended with status $?"
presses_become "$(repeat 2 "press 1 700 100" "press 3 640 800" "press 1 1279 1023" \
  "press 1 1279 1023")" || fail "presses seen: $(presses | tr '\n' ';')"
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "kwin: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"
exit_stops_a_playback 20 4 :
