#!/usr/bin/env bash
# Posiscope on GNOME (mutter, two outputs side by side) and KDE (kwin), over
# native Wayland windows, where XWayland cannot see the pointer: it shows "?"
# until the desktop lets it read the screen cast's cursor, then the exact
# numbers wherever Clickloom's clicks put the pointer, on either output.
# The screen cast's consent is answered by the fixture's hand, and a second
# Posiscope reads without asking again.
#   bash posiscope_portal_story.sh RUNTIME gnome|kde
# shellcheck source=story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
# shellcheck source=posiscope_labels.sh
source "$bin/posiscope_labels.sh"
desktop=$2
command -v tesseract >/dev/null || skip "tesseract is not installed (scripts/install-deps)"

case $desktop in
  gnome)
    start_mutter 2
    start_recorder
    start_recorder 1
    start_hand
    # Points on each output, away from Posiscope's window at the top left.
    points=("700 100" "1600 300")
    allow_screen_cast=give_screen_cast_consent_on_gnome
    cast_title=$screen_cast_title
    allow_clicks=give_consent_on_gnome
    ;;
  kde)
    cast_title="Screen Sharing"
    start_kwin
    start_recorder
    [ "$kwin_major" -ge 6 ] && skip "kwin $kwin_major here composites without OpenGL: no screen cast"
    start_hand
    points=("700 100" "1100 900")
    # The screens' list holds "New Virtual Output" first, then kwin's one
    # output, which has no name and no action: Clickloom clicks it (kwin
    # asks nothing for that) where kwin centres the dialog.
    allow_screen_cast=allow_screen_cast_on_kde
    allow_screen_cast_on_kde() {
      local x y width height
      answer "wait-window 20 $cast_title"
      [ "$(hand_says "place list item|#2")" = ok ] || fail "the hand found no screen in the dialog"
      read -r _ x y width height < <(grep '^place' hand.log | tail -n 1)
      write_clicks "L $(((1280 - width) / 2 + x)) $(((1024 - height) / 2 + y))"
      "$bin/clickloom" --play 1 clicks.cla >clickloom.log 2>&1 || fail "the screen's click failed"
      answer "check check box|Allow restoring on future sessions" "click push button|Share"
    }
    allow_clicks=:
    ;;
  *) fail "no desktop $desktop" ;;
esac

# screen_cast_asked: true when the screen cast's dialog shows within 2 s.
screen_cast_asked() { [ "$(hand_says "wait-window 2 $cast_title")" = ok ]; }

# start_posiscope: Posiscope in the background; $viewer is its window.
start_posiscope() {
  "$bin/posiscope" >>posiscope.log 2>&1 &
  posiscope=$!
  viewer=""
  for _ in $(seq 100); do
    viewer=$(xdotool search --onlyvisible --name '^Posiscope$' 2>/dev/null | tail -1) && break
    sleep 0.1
  done
  [ -n "$viewer" ] || fail "Posiscope's window never showed"
}
reads() {
  import -window "$viewer" posiscope.png
  posiscope_picture_reads posiscope.png "$runtime"
}
# shows X Y: true once Posiscope shows that point (within 5 s).
shows() {
  local expected="$1"$'\n'"$2"
  for _ in $(seq 25); do [ "$(reads)" = "$expected" ] && return 0; sleep 0.2; done
  return 1
}
start_posiscope
sleep 0.5  # past the first ticks: before them the labels read 0, as the window starts
[ "$(reads)" = $'?\n?' ] || fail "before the screen cast Posiscope showed: $(reads)"
"$allow_screen_cast"
# Clickloom clicks the native windows at each point and pauses there, the
# pointer still, while Posiscope is read.
clicks=()
for point in "${points[@]}"; do clicks+=("L $point" "P 6"); done
write_clicks "${clicks[@]}"
start_playback 1
"$allow_clicks"
clicked=0
for point in "${points[@]}"; do
  read -r x y <<<"$point"
  clicked=$((clicked + 1))
  for _ in $(seq 200); do [ "$(pressed)" -ge $clicked ] && break; sleep 0.1; done
  [ "$(pressed)" -ge $clicked ] || fail "the click at ($x, $y) never came"
  shows "$x" "$y" || fail "with the pointer at ($x, $y) Posiscope showed: $(reads)"
done
finish_playback || fail "the playback ended with status $?"
kill "$posiscope"
wait "$posiscope" 2>/dev/null || true

# A second run: the consent is remembered, and the number is exact once the
# stream sends its first buffer: mutter sends one at once, kwin only once
# something moves, here the pointer, by a click of Clickloom's.
start_posiscope
started=$(date +%s%N)
! screen_cast_asked || fail "the second Posiscope asked for the screen cast again"
if [ "$desktop" = kde ]; then
  read -r x y <<<"${points[0]}"
  write_clicks "L $x $y"
  start_playback 1
  finish_playback || fail "the click at ($x, $y) ended with status $?"
fi
shows "$x" "$y" || fail "the second Posiscope showed: $(reads)"
echo "$desktop: the second Posiscope showed the pointer in $((($(date +%s%N) - started) / 1000000)) ms"
! grep -q . posiscope.log || fail "Posiscope complained: $(cat posiscope.log)"
kill "$posiscope"
