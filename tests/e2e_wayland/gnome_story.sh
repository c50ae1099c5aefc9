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
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "mutter: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"

exit_stops_a_playback 20 5 give_consent_on_gnome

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
