# GNOME: headless mutter with the desktop's own portal. Clickloom's window
# runs on mutter's Xwayland; its clicks go through the remote-desktop
# portal to a native Wayland window. The consent dialog is answered by the
# fixture's hand, through mutter's own remote-desktop API: refused in a
# first run, which then clicks nothing, given in a second, whose two passes
# click every point without asking again.
#   bash gnome_story.sh RUNTIME
source "$(dirname "$0")/story_lib.sh" "$1"
start_mutter
start_recorder
write_list
start_hand

# Refused: nothing clicks, and the program says why.
start_playback 1
answer "wait-window 20 Remote desktop" "click button|_Cancel Cancel" "wait-gone 5"
finish_playback || true
grep -q 'refused' clickloom.log || fail "the refusal was not told"
[ -z "$(presses)" ] || fail "a refused playback clicked: $(presses)"

# Given: every point of both passes, exactly, and one consent only.
started=$(date +%s%N)
start_playback 2
give_consent_on_gnome
finish_playback || fail "the playback ended with status $?"
[ "$(presses)" = "$(expected_presses 2)" ] ||
  fail "presses seen: $(presses | tr '\n' ';') expected: $(expected_presses 2 | tr '\n' ';')"
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "mutter: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"
