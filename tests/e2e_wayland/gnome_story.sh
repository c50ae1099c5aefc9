# GNOME: headless mutter with the desktop's own portal. Clickloom's window
# runs on mutter's Xwayland; its clicks go through the remote-desktop
# portal to a native Wayland window. The consent dialog is answered by the
# fixture's hand, through mutter's own remote-desktop API: refused in a
# first run, which then clicks nothing, given in a second, whose two passes
# click every point without asking again.
#   bash gnome_story.sh RUNTIME
source "$(dirname "$0")/story_lib.sh" "$1"
command -v mutter >/dev/null || skip "mutter is not installed"
command -v /usr/libexec/xdg-desktop-portal-gnome >/dev/null ||
  skip "xdg-desktop-portal-gnome is not installed"

start_media_services
mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display clickloom-e2e-gnome \
  -- "$first_program" >mutter.log 2>&1 &
enter_session GNOME
start_recorder
write_list

mkfifo hand.in
"$bin/mutter_hand" <hand.in >hand.log 2>&1 &
exec 3>hand.in
wait_for_line hand.log '^ready$' 10 || fail "the fixture's hand found no remote-desktop API"
# answer COMMANDS...: the hand does each; all must succeed.
answer() {
  local before
  for command in "$@"; do
    before=$(grep -c . hand.log)
    echo "$command" >&3
    local tries=300
    until [ "$(grep -c . hand.log)" -gt "$before" ] || [ $tries -eq 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    [ "$(tail -n 1 hand.log)" = ok ] || fail "the hand could not: $command"
  done
}

# Refused: nothing clicks, and the program says why.
start_playback 1
answer "wait-window 20 Remote desktop" "click button|_Cancel Cancel" "wait-gone 5"
finish_playback || true
grep -q 'refused' clickloom.log || fail "the refusal was not told"
[ -z "$(presses)" ] || fail "a refused playback clicked: $(presses)"

# Given: every point of both passes, exactly, and one consent only.
started=$(date +%s%N)
start_playback 2
answer "wait-window 20 Remote desktop" "check switch|Allow remote interaction" \
  "click button|_Share Share"
finish_playback || fail "the playback ended with status $?"
[ "$(presses)" = "$(expected_presses 2)" ] ||
  fail "presses seen: $(presses | tr '\n' ';') expected: $(expected_presses 2 | tr '\n' ';')"
! grep -q 'portal' clickloom.log || fail "the portal complained: $(cat clickloom.log)"
echo "mutter: from the start to the last press of two passes in $((($(date +%s%N) - started) / 1000000)) ms"
