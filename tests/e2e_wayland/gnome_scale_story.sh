#!/usr/bin/env bash
# GNOME at scale 2: headless mutter with one 2560 x 2048 output, set to scale
# 2 through mutter's display configuration. Mutter lays its outputs out in
# its own pixels here (its layout mode 2), which XWayland counts too, so
# Posiscope, F8 and the points typed are those numbers; the clicks (through
# libei's regions or the portal's streams) land where those numbers point,
# which a native Wayland window at scale 2 sees at half its numbers.
#   bash gnome_scale_story.sh RUNTIME
# shellcheck source=story_lib.sh
source "$(dirname "$0")/story_lib.sh" "$1"
start_mutter 1 2560x2048
display_config() {
  gdbus call --session --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
    --method "org.gnome.Mutter.DisplayConfig.$1" "${@:2}"
}
state=$(display_config GetCurrentState) || skip "mutter offers no display configuration"
serial=$(sed -E 's/^\(uint32 ([0-9]+),.*/\1/' <<<"$state")
mode=$(grep -oE "\('2560x2048@[0-9.]+'" <<<"$state" | head -1 | tr -d "('")
grep -q "'$mode', 2560, 2048, [0-9.]*, [0-9.]*, \[[^]]*2\.0" <<<"$state" ||
  skip "mutter offers no scale 2 for a 2560 x 2048 output: $state"
display_config ApplyMonitorsConfig "$serial" 1 "[(0, 0, 2.0, 0, true, [('Meta-0', '$mode', @a{sv} {})])]" \
  "@a{sv} {}" >/dev/null || fail "mutter refused scale 2"
grep -q "(0, 0, 2.0, uint32 0, true" <<<"$(display_config GetCurrentState)" ||
  fail "the output is not at scale 2: $(display_config GetCurrentState)"
layout_mode=$(grep -oE "'layout-mode': <uint32 [0-9]>" <<<"$state" | grep -oE '[0-9]>$' | tr -d '>')
[ "$layout_mode" = 2 ] || skip "mutter lays its outputs out in logical pixels here (mode $layout_mode): not measured"
# The recorder's window over the whole output is 1280 x 1024 at scale 2.
start_recorder
start_hand
# XWayland (what Posiscope and F8 read) counts mutter's numbers.
root=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$root" = 2560x2048 ] || fail "at scale 2 XWayland's root is $root, not 2560x2048"

# A point, the output's last one, and a point past it at the nearest edge.
write_clicks "L 1000 800" "R 2559 2047" "L 3000 100"
start_playback 1
give_consent_on_gnome
finish_playback || fail "the playback ended with status $?"
presses_become "$(printf '%s\n' "press 1 500 400" "press 3 1279 1023" "press 1 1279 50")" ||
  fail "at scale 2 the window saw: $(presses | tr '\n' ';')"
echo "mutter at scale 2 ($(portal_clicks)): every point where mutter's numbers put it"
