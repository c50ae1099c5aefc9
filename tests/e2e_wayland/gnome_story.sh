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
# A portal that ends while its dialog waits ends the wait: nothing clicks.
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

# hand_says COMMAND: what the hand answered, "ok" or "failed".
hand_says() {
  local before
  before=$(grep -c . hand.log)
  echo "$1" >&3
  for _ in $(seq 300); do [ "$(grep -c . hand.log)" -gt "$before" ] && break; sleep 0.1; done
  tail -n 1 hand.log
}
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
wait_for_window() {
  for _ in $(seq 100); do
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
grep -q 'refused' clickloom.log || fail "the refusal was not told: $(cat clickloom.log)"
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

exit_stops_a_playback 20 5 give_consent_on_gnome

# A second Start Loop while the dialog waits: both play once consent is
# given, the title saying meanwhile what is awaited; then Exit ends the program.
before=$(pressed)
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
start_loop 1
give_consent_on_gnome
for _ in $(seq 200); do [ "$(pressed)" -ge $((before + 10)) ] && break; sleep 0.1; done
[ $(($(pressed) - before)) -eq 10 ] || fail "two playbacks pressed $(($(pressed) - before)) times, not 10"
click_control cmdExit
ends_within 2 || fail "Exit did not end the program"
finish_playback || fail "Clickloom ended with status $?"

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
