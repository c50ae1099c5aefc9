#!/usr/bin/env bash
# GNOME: headless mutter with two outputs side by side and the desktop's own
# portal. Clickloom's window runs on mutter's Xwayland; its clicks go
# through the remote-desktop portal to a native Wayland window on each
# output, each point relative to the output that holds it. The consent
# dialog is answered by the fixture's hand, through mutter's own
# remote-desktop API: refused in a first run, which then clicks nothing,
# given in a second, whose two passes click every point without asking again.
# Exit stops a third at once (Esc cannot: GNOME lets no program take a key).
# --check answers without asking anyone; while the dialog waits,
# clickloom --stop ends the wait, and a second Start Loop plays once the
# consent is there.
# The desktop ending remote control mid-playback (its portal backend, or
# xdg-desktop-portal, ends) ends the playback at once with status 4 and
# says so; with one monitor shared of two, a point on the other stops the
# playback and is named. A portal that ends while its dialog waits ends the
# wait: nothing clicks. Where the portal keeps consents (RemoteDesktop
# version 2, GNOME 48), a given consent leaves a token that a second run
# plays by without any dialog; a token the portal does not know is asked
# past and replaced. Every other run forgets the kept consent first, so
# that its dialog shows.
#   bash gnome_story.sh RUNTIME
# shellcheck source=story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
start_mutter 2
start_recorder
start_recorder 1
start_hand
# Away from Clickloom's window at the top left; the first output's last
# pixel; the second output's corner; a point past the layout, taken to the
# nearest edge as a cursor stays on the screen.
write_clicks "L 700 100" "R 1600 300" "L 1279 1023" "L 1280 0" "L 2600 1100"

echo "mutter: the portal's RemoteDesktop is version $(portal_version)"

# click_control CONTROL: a click on that control of Clickloom's window, as a
# person's click reaches an X11 window.
click_control() {
  local left top x y width height
  read -r left top < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  read -r x y width height < <(layout_place frmMain "$1")
  xdotool mousemove $((left + (x + width / 2) / 15)) $((top + (y + height / 2) / 15)) click 1
}
# start_loop COUNT: Start Loop, and the count typed into its prompt.
start_loop() {
  click_control cmdStart
  wait_for_window 'Enter Times To Loop' || fail "Start Loop asked for no count"
  xdotool type "$1"
  xdotool key Return
}
# wait_for_window TITLE [SECONDS]: true once a window of that title shows.
wait_for_window() {
  for _ in $(seq $((${2:-10} * 10))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# ends_within SECONDS: the background Clickloom has ended by then.
ends_within() {
  for _ in $(seq $(($1 * 10))); do kill -0 "$playback" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# --check names the portal and the consent to come, and shows no dialog.
started=$(date +%s%N)
check=$(timeout 10 "$bin/clickloom" --check 2>/dev/null) || fail "--check ended with $? on GNOME"
echo "mutter: --check answered in $((($(date +%s%N) - started) / 1000000)) ms"
grep -qxF "clicks: $(portal_clicks) (the desktop asks for consent at the first playback)" \
  <<<"$check" || fail "--check said: $check"
[ "$(hand_says "wait-window 2 $consent_title")" = failed ] || fail "--check asked for consent"

# While the dialog waits, clickloom --stop ends the wait: nothing clicks.
# (Esc cannot reach the program here: the dialog has the keyboard.)
start_playback 1
answer "wait-window 20 $consent_title"
"$bin/clickloom" --stop >/dev/null
ends_within 2 || fail "clickloom --stop did not end the wait for consent"
status=0
finish_playback || status=$?
[ "$status" -eq 3 ] || fail "the wait stopped by clickloom --stop ended with status $status, not 3"
[ -z "$(presses)$(presses 1)" ] || fail "a stopped wait clicked: $(presses) $(presses 1)"
answer "wait-gone 10"

# Refused: nothing clicks, and the program says why (status 4: no click path).
start_playback 1
refuse_consent_on_gnome
status=0
finish_playback || status=$?
[ "$status" -eq 4 ] || fail "a refused playback ended with status $status, not 4"
grep -q 'refused.*To play, start the playback again' clickloom.log ||
  fail "the refusal was not told, or not how to play: $(cat clickloom.log)"
[ -z "$(presses)$(presses 1)" ] || fail "a refused playback clicked: $(presses) $(presses 1)"

# Given: every point of both passes, exactly, and one consent only.
started=$(date +%s%N)
start_playback 2
give_consent_on_gnome
finish_playback || fail "the playback ended with status $?"
presses_become "$(repeat 2 "press 1 700 100" "press 1 1279 1023")" ||
  fail "the first output's presses: $(presses | tr '\n' ';')"
presses_become "$(repeat 2 "press 3 320 300" "press 1 0 0" "press 1 1279 1023")" 1 ||
  fail "the second output's presses: $(presses 1 | tr '\n' ';')"
# GNOME 48's portal binds global shortcuts through GNOME Shell, which the
# bare mutter here does not run: the stop key's binding fails, said once,
# and the X grab takes Esc as on GNOME 43.
! grep -v '^clickloom: Esc cannot be bound as a global shortcut' clickloom.log | grep -q 'portal' ||
  fail "the portal complained: $(cat clickloom.log)"
echo "mutter: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"

consent_once 5 give_consent_on_gnome

exit_stops_a_playback 20 5 give_consent_on_gnome

# While the dialog waits, the title says what is awaited, and a second
# Start Loop waits beside the first (where the desktop lets the window take
# clicks under a dialog tied to it, as mutter 48 does); both play once
# consent is given; then Exit ends the program.
before=$(pressed)
forget_consent
"$bin/clickloom" clicks.cla >clickloom.log 2>&1 &
playback=$!
wait_for_window '^Clickloom$' || fail "Clickloom's window did not show"
window=$(clickloom_window '^Clickloom$')
start_loop 1
answer "wait-window 20 $consent_title"
# (On GNOME 48 the stop key's binding may still be asked meanwhile.)
waiting="^Clickloom - waiting for the desktop to allow clicks - clickloom --stop stops( until the desktop binds Esc)?$"
grep -qE "$waiting" <<<"$(xdotool getwindowname "$window")" ||
  fail "the title while consent is asked: $(xdotool getwindowname "$window")"
click_control cmdStart
playbacks=1
if wait_for_window 'Enter Times To Loop' 2; then
  xdotool type 1
  xdotool key Return
  playbacks=2
fi
echo "mutter: Start Loop while the consent dialog waits: $playbacks playback(s)"
give_consent_on_gnome
for _ in $(seq 100); do [ "$(pressed)" -ge $((before + 5 * playbacks)) ] && break; sleep 0.1; done
sleep 0.5
[ $(($(pressed) - before)) -eq $((5 * playbacks)) ] ||
  fail "$playbacks playback(s) pressed $(($(pressed) - before)) times, not $((5 * playbacks))"
click_control cmdExit
ends_within 2 || fail "Exit did not end the program"
finish_playback || fail "Clickloom ended with status $?"

# One monitor shared of two: a point on the other one stops the playback,
# named in the message, and nothing clicks there. (Through libei no screen
# is shared: every monitor takes clicks.)
if portal_through_libei; then
  echo "mutter: no monitor to leave unshared: the clicks go through libei"
else
  write_clicks "L 700 100" "L 1600 300"
  before=$(presses | wc -l)
  before_second=$(presses 1 | wc -l)
  start_playback 3
  answer "wait-window 20 $consent_title" "check-first $consent_monitor_role|$consent_monitor" \
    "check switch|$consent_switch" "click button|$consent_share"
  status=0
  finish_playback || status=$?
  [ "$status" -eq 4 ] || fail "a point on a monitor not shared ended with status $status, not 4"
  named=$(sed -n 's/.*the point (\([0-9]*, [0-9]*\)) is on a monitor that was not shared.*/\1/p' \
    clickloom.log)
  case "$named" in
    "1600, 300") # the first output shared: its point pressed once, the second's never
      presses_become "$(presses | head -n "$before"; echo "press 1 700 100")" ||
        fail "the shared output's presses: $(presses | tail -n +$((before + 1)) | tr '\n' ';')"
      [ "$(presses 1 | wc -l)" -eq "$before_second" ] || fail "a press on the output not shared" ;;
    "700, 100") # the second output shared: the first point stops the playback
      [ "$(presses | wc -l)$(presses 1 | wc -l)" = "$before$before_second" ] ||
        fail "presses after the stop at (700, 100)" ;;
    *) fail "the message named no point on a monitor not shared: $(cat clickloom.log)" ;;
  esac
  echo "mutter: one monitor shared: $(cat clickloom.log)"
fi

# The desktop ends remote control mid-playback: its portal backend ends, or
# the portal itself. The playback ends within a second, with status 4 and
# the reason on standard error, and nothing clicks after.
# (A backend started again by the bus is out of the hand's reach: these runs
# come last but one.)
write_clicks "L 700 100" "R 1600 300" "L 1279 1023" "L 1280 0" "L 2600 1100"
for process in xdg-desktop-portal-gnome xdg-desktop-portal; do
  before=$(pressed)
  start_playback 200
  give_consent_on_gnome
  for _ in $(seq 100); do [ "$(pressed)" -ge $((before + 3)) ] && break; sleep 0.1; done
  [ "$(pressed)" -ge $((before + 3)) ] || fail "the playback did not click before $process ended"
  kill $(session_pids "$(id -u)" "$runtime" "^/usr/libexec/$process( |\$)")
  ends_within 1 || fail "the playback went on for a second after $process ended"
  status=0
  finish_playback || status=$?
  [ "$status" -eq 4 ] || fail "with $process gone the playback ended with status $status, not 4"
  grep -q '^The desktop ended remote control: .' clickloom.log ||
    fail "the end of $process was not told: $(cat clickloom.log)"
  played=$(pressed)
  sleep 1
  [ "$(pressed)" -eq "$played" ] || fail "clicks after $process ended"
  echo "mutter: $process ended: $(cat clickloom.log)"
done

# The portal ends while its dialog waits (the last run: the dialog stays).
before=$(pressed)
start_playback 1
answer "wait-window 20 $consent_title"
kill $(session_pids "$(id -u)" "$runtime" '^/usr/libexec/xdg-desktop-portal$')
for _ in $(seq 50); do kill -0 "$playback" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$playback" 2>/dev/null || fail "the playback still waits for a portal that ended"
status=0
finish_playback || status=$?
[ "$status" -eq 4 ] || fail "with its portal gone the playback ended with status $status, not 4"
grep -q 'portal stopped' clickloom.log || fail "the portal's end was not told: $(cat clickloom.log)"
[ "$(pressed)" -eq "$before" ] || fail "clicks without a portal"
