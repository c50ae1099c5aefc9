#!/usr/bin/env bash
# GNOME: headless mutter with two outputs side by side and the desktop's own
# portal. Clickloom's window runs on mutter's Xwayland; its clicks go
# through the remote-desktop portal to a native Wayland window on each
# output, each point relative to the output that holds it. The consent
# dialog is answered by the fixture's hand, through mutter's own
# remote-desktop API: refused in a first run, which then clicks nothing,
# given in a second, whose two passes click every point without asking again.
# Exit stops a third at once (Esc cannot: GNOME lets no program take a key).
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

# Refused: nothing clicks, and the program says why.
start_playback 1
answer "wait-window 20 Remote desktop" "click button|_Cancel Cancel" "wait-gone 5"
finish_playback || true
grep -q 'refused' clickloom.log || fail "the refusal was not told"
[ -z "$(presses)$(presses 1)" ] || fail "a refused playback clicked: $(presses) $(presses 1)"

# Given: every point of both passes, exactly, and one consent only.
started=$(date +%s%N)
start_playback 2
give_consent_on_gnome
finish_playback || fail "the playback ended with status $?"
[ "$(presses)" = "$(repeat 2 "press 1 700 100" "press 1 1279 1023")" ] ||
  fail "the first output's presses: $(presses | tr '\n' ';')"
[ "$(presses 1)" = "$(repeat 2 "press 3 320 300" "press 1 0 0" "press 1 1279 1023")" ] ||
  fail "the second output's presses: $(presses 1 | tr '\n' ';')"
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "mutter: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"

# Exit, clicked in Clickloom's window on Xwayland (through XTest there, as
# the click of a person reaches an X11 window), ends a long playback at once.
clicked() { echo $(($(presses | wc -l) + $(presses 1 | wc -l))); }
before=$(clicked)
start_playback 20
give_consent_on_gnome
for _ in $(seq 100); do [ "$(clicked)" -ge $((before + 3)) ] && break; sleep 0.1; done
[ "$(clicked)" -ge $((before + 3)) ] || fail "the long playback did not click"
window=$(xdotool search --onlyvisible --name '^Clickloom' | head -1)
read -r left top < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
read -r x y width height < <(layout_place frmMain cmdExit)
xdotool mousemove $((left + (x + width / 2) / 15)) $((top + (y + height / 2) / 15)) click 1
for _ in $(seq 20); do kill -0 "$playback" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$playback" 2>/dev/null || fail "Exit did not end the playback within 2 s"
finish_playback || true
played=$(($(clicked) - before))
sleep 1
[ $(($(clicked) - before)) -eq "$played" ] || fail "clicks after Exit"
[ "$played" -lt $((20 * 5)) ] || fail "Exit stopped nothing: every pass played"
echo "mutter: Exit ended the playback after $played of its $((20 * 5)) clicks"

# The portal ends while its dialog waits (the last run: the dialog stays).
before=$(clicked)
start_playback 1
answer "wait-window 20 Remote desktop"
kill $(session_pids '^/usr/libexec/xdg-desktop-portal$')
for _ in $(seq 50); do kill -0 "$playback" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$playback" 2>/dev/null || fail "the playback still waits for a portal that ended"
finish_playback || true
grep -q 'portal stopped' clickloom.log || fail "the portal's end was not told: $(cat clickloom.log)"
[ "$(clicked)" -eq "$before" ] || fail "clicks without a portal"
