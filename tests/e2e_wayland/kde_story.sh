#!/usr/bin/env bash
# KDE: headless kwin_wayland with the desktop's own portal, which starts a
# remote-desktop session without a dialog on Plasma 5 and after its
# "Remote control requested" dialog on Plasma 6 (answered by the fixture's
# hand, as on GNOME). Clickloom's window runs on kwin's Xwayland; its
# clicks go through the portal to a native Wayland window (through libei
# where the portal and the system have it, which needs no screen cast),
# every point of two passes exactly, and --check says whether consent is
# asked. Where the portal keeps consents (Plasma 6.3), a second run plays by
# the kept token with no dialog. On a session bus where no portal runs, it
# clicks nothing and says so.
# F8 over the native window picks through the layer shell: the portal's
# click gives its exact point and reaches no window.
#   bash kde_story.sh RUNTIME
# shellcheck source=story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
# shellcheck source=posiscope_labels.sh
source "$bin/posiscope_labels.sh"
start_kwin
start_recorder
# What gives the consent: nothing on Plasma 5, the dialog answered on 6.
allow_remote_control() { answer "wait-window 20 Remote control requested" "click push button|Share"; }
consent=:
[ "$kwin_major" -ge 6 ] && start_hand && consent=allow_remote_control
# Away from Clickloom's window at the top left; the output's last pixel; a
# point past it, taken to its edge as a cursor stays on the screen.
write_clicks "L 700 100" "R 640 800" "L 1279 1023" "L 1500 1100"

# --check names the portal, and whether this desktop asks for consent.
check=$(timeout 10 "$bin/clickloom" --check 2>/dev/null) || fail "--check ended with $? on KDE"
consent_said="the desktop asks for no consent"
[ "$kwin_major" -ge 6 ] && consent_said="the desktop asks for consent at the first playback"
grep -qxF "clicks: $(portal_clicks) ($consent_said)" <<<"$check" || fail "--check said: $check"

# A bus of its own that starts no service: no portal.
status=0
NO_AT_BRIDGE=1 dbus-run-session --config-file="$bin/bare_session_bus.conf" -- "$bin/clickloom" --play 1 clicks.cla \
  >clickloom.log 2>&1 || status=$?
[ "$status" -eq 4 ] || fail "--play with no portal ended with status $status, not 4"
grep -q 'no desktop portal runs' clickloom.log || fail "no portal, and nothing said: $(cat clickloom.log)"
[ -z "$(presses)" ] || fail "clicks without a portal: $(presses | tr '\n' ';')"

# Esc while the native window has the focus, typed by the portal's own
# keyboard (a remote-desktop session with the keyboard alone): before and
# after a playback it reaches that window; during one (a pause alone, which
# needs no click path), it stops the playback and reaches no window. Plasma
# 6 binds it through the portal's global shortcuts; Plasma 5's portal binds
# none (it opens System Settings' shortcuts page instead), and the
# layer-shell surface takes it.
stop_said="stop: Esc, bound through the desktop's global-shortcuts portal"
[ "$kwin_major" -lt 6 ] && stop_said="stop: Esc, taken by a layer-shell surface"
grep -qxF "$stop_said" <<<"$check" || fail "--check said: $check"
mkfifo keys.in
"$bin/portal_keyboard" <keys.in >keyboard.log 2>&1 &
exec 4>keys.in
"$consent"
wait_for_line keyboard.log '^ready$' 20 || fail "the portal's keyboard did not start"
# type_key CODE: the key of that evdev code pressed and released.
type_key() {
  local before
  before=$(grep -c . keyboard.log)
  echo "$1" >&4
  for _ in $(seq 50); do [ "$(grep -c . keyboard.log)" -gt "$before" ] && break; sleep 0.1; done
  [ "$(tail -n 1 keyboard.log)" = ok ] || fail "the portal's keyboard could not type $1"
}
escapes() { grep -c '^key Escape' recorder.log || true; }
escapes_become() {
  for _ in $(seq 50); do [ "$(escapes)" -eq "$1" ] && return 0; sleep 0.1; done
  return 1
}
type_key 1
escapes_become 1 || fail "Esc from the portal's keyboard reached no window"
printf '"[ Pause Action ] 30"\r\n"-"\r\n"00-0000-0000-030"\r\n' >pause.cla
"$bin/clickloom" --play 1 pause.cla >clickloom.log 2>&1 &
playback=$!
for _ in $(seq 100); do clickloom_window ' - Esc stops' >/dev/null && break; sleep 0.1; done
playback_window=$(clickloom_window ' - Esc stops') ||
  fail "the title never said that Esc stops: $(cat clickloom.log)"
# kwin activates the new window a moment after its map; one that closes
# before it was activated leaves no window with the focus (kwin fails to
# focus the window gone), and the Esc typed after the playback would reach
# none.
for _ in $(seq 50); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$playback_window" ] && break
  sleep 0.1
done
started=$(date +%s%N)
type_key 1
for _ in $(seq 30); do kill -0 "$playback" 2>/dev/null || break; sleep 0.1; done
status=0
finish_playback || status=$?
[ "$status" -eq 3 ] || fail "--play ended with $status after Esc, not 3 (stopped)"
echo "kwin $kwin_major: Esc stopped the playback in $((($(date +%s%N) - started) / 1000000)) ms"
[ "$(escapes)" -eq 1 ] || fail "Esc reached the focused window during the playback"
[ ! -s clickloom.log ] || fail "the stop key complained: $(cat clickloom.log)"
type_key 1
if ! escapes_become 2; then
  # kwin 5 now and then leaves no window with the focus once the playback's
  # window has closed (it fails to focus the window gone, "error 3"): a
  # click on the native window gives it the keyboard back, and Esc must
  # reach it then.
  echo "kwin $kwin_major: no window had the focus after the playback; the native window clicked"
  mv clicks.cla story_clicks.cla
  write_clicks "L 700 100"
  start_playback 1
  "$consent"
  finish_playback || fail "the click on the native window ended with status $?"
  presses_become "press 1 700 100" || fail "the click on the native window reached none"
  mv story_clicks.cla clicks.cla
  : >recorder.log
  type_key 1
  escapes_become 1 || fail "after the playback Esc stayed taken: it reached no window"
fi

# Without a GPU, kwin 6 composites with QPainter, which cannot screen-cast
# ("OpenGL compositing is required for screencasting"; 5.27 could): a
# session whose pointer needs the streams does not start. Consent given,
# nothing clicks, and the program says so. Through libei no screen is cast,
# and the clicks land. kwin answers once it is up, later on a loaded machine.
compositing=""
compositing_type() {
  dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.kde.KWin.supportInformation |
    grep -o 'Compositing Type: [A-Za-z]*'
}
if [ "$kwin_major" -ge 6 ] && ! portal_through_libei; then
  for _ in $(seq 50); do compositing=$(compositing_type) && break; sleep 0.2; done
fi
if [ "$compositing" = "Compositing Type: QPainter" ]; then
  start_playback 1
  "$consent"
  status=0
  finish_playback || status=$?
  [ "$status" -eq 4 ] || fail "with no screen cast the playback ended with status $status, not 4"
  grep -q 'could not Start' clickloom.log || fail "no screen cast, and nothing said: $(cat clickloom.log)"
  [ -z "$(presses)" ] || fail "clicks without a session: $(presses | tr '\n' ';')"
  skip "kwin $kwin_major composites with QPainter here, which cannot screen-cast: no stream to click on"
fi

started=$(date +%s%N)
start_playback 2
"$consent"
finish_playback || fail "the playback ended with status $?"
presses_become "$(repeat 2 "press 1 700 100" "press 3 640 800" "press 1 1279 1023" \
  "press 1 1279 1023")" || fail "presses seen: $(presses | tr '\n' ';')"
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "kwin: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"
consent_once 4 "$consent"
exit_stops_a_playback 20 4 "$consent"

echo "F8 over the native window: a pick, clicked through the portal"
"$bin/clickloom" >clickloom_window.log 2>&1 &
for _ in $(seq 100); do window=$(clickloom_window '^Clickloom$') && break; sleep 0.1; done
[ -n "${window:-}" ] || fail "Clickloom's window never showed"
: >recorder.log
hand_clicks() {  # hand_clicks CLICK...: one pass of them, played by a second Clickloom
  write_clicks "$@"
  start_playback 1
  "$consent"
  finish_playback || fail "the hand's playback ended with status $?"
}
hand_clicks "L 700 100"  # the pointer over the native window
# Clickloom's window active before a key is pressed: activated late, it
# would select Y Pos's text again after the keys below.
activate_clickloom() {
  xdotool windowactivate "$window"
  for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
  sleep 0.3
}
activate_clickloom
xdotool key F8
sleep 1  # the overlay is laid
hand_clicks "L 900 700"
activate_clickloom
xdotool key Tab End  # the caret off X Pos's digits, at Y Pos's end, as the pointing story reads them
# kwin 6 draws Y Pos so that the reading of its picture now and then loses
# digits of a right number ("7" for 700): there X Pos alone is read.
boxes_show() {
  import -window "$window" clickloom.png
  local boxes
  boxes=$(clickloom_picture_boxes clickloom.png "$runtime")
  if [ "$kwin_major" -ge 6 ]; then [ "${boxes%%$'\n'*}" = 900 ]; else [ "$boxes" = $'900\n700' ]; fi
}
for _ in $(seq 50); do boxes_show && break; sleep 0.1; done
boxes_show || fail "after the pick the boxes read $(clickloom_picture_boxes clickloom.png "$runtime" | tr '\n' ' ')"
presses_become "press 1 700 100" || fail "the pick's click reached a window: $(presses | tr '\n' ';')"

