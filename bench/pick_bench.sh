#!/usr/bin/env bash
# F8's pick on headless sway, timed from outside the program: from the
# release of the click that ends the pick, as the hand (another Clickloom,
# its Wayland requests logged by libwayland with their wall-clock times)
# sends it, to the first picture of Clickloom's window in which X Pos shows
# the new number (the window's pixels polled with xwd by another client).
# The reference is the same poll's view of a key typed into Y Pos by wtype,
# timed from wtype's key request as libwayland logs it: what the key's way
# through XWayland, drawing and polling cost. Prints figures as scripts/bench reads them (one JSON object a line);
# exits 77 when sway cannot be brought up.
#   pick_bench.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE [--quick]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=5
[ "${4:-}" = "--quick" ] && rounds=1
command -v xwd >/dev/null || { echo "SKIPPED: xwd is not installed" >&2; exit 77; }
source "$here/../tests/e2e_wayland/pointing_fixture.sh" "$1" "$2" "$3"
frames=$fixture_dir/frames
mkdir -m 777 "$frames"

# libwayland's debug lines carry the wall clock's microseconds, modulo 2^32,
# in ms with three decimals; the pictures are named by the same count.
# poll_window SECONDS: pictures of Clickloom's window, one after the other,
# each named by its number and the wall-clock µs (as libwayland counts them)
# once it is taken: what it shows was there by then.
poll_window() {
  rm -f "$frames"/*
  as_user bash -c 'end=$(($(date +%s%6N) + $1 * 1000000)) taken=100000
    while [ "$(date +%s%6N)" -lt "$end" ]; do
      xwd -silent -id "$2" -out "$3/taking" &&
        mv "$3/taking" "$3/$((taken += 1))-$(($(date +%s%6N) % 4294967296)).xwd"
    done' poll "$1" "$window" "$frames"
}
# ms FROM_US TO_US: the time between, in ms to a tenth.
# (The count wraps every 71 minutes.)
ms() {
  awk -v from="$1" -v to="$2" 'BEGIN { d = to - from; if (d < -2147483648) d += 4294967296
    printf "%.1f", d / 1000 }'
}
# shown_us BOX: the time of the first picture whose BOX shows what the last
# picture's does, give or take the caret's blink (a focus that comes or goes
# on the way changes the box too, but shows no new text).
shown_us() {
  local frame last="" differing
  for frame in $(ls "$frames" | grep 'xwd$' | sort); do
    convert "$frames/$frame" -crop "$1" +repage -colorspace Gray -threshold 60% \
      "$frames/${frame%.xwd}.png" 2>/dev/null && last=$frames/${frame%.xwd}.png
  done
  for frame in $(ls "$frames" | grep 'png$' | sort); do
    differing=$(compare -metric AE "$last" "$frames/$frame" null: 2>&1 || true)
    [ "${differing%% *}" -le 40 ] && { frame=${frame%.png}; echo "${frame#*-}"; return; }
  done
}
# Y Pos focused by the hand's click on it, whatever came before.
focus_y_pos() { hand "$(printf '10-%04d-%04d-000' $((X + 108)) $((Y + 73)))"; }
boxes_show() { [ "$(boxes_read)" = "$1"$'\n'"$2" ]; }  # boxes_show X Y
figure() { echo "{\"figure\": \"$1\", \"unit\": \"$2\", \"samples\": [$3]}"; }

picks="" typed="" polls=""
for round in $(seq "$rounds"); do
  # Each round a number of another shape, so that its digits change the box.
  x=$(( round % 2 ? -300 : -111 ))
  focus_y_pos
  press_in_window -k F8
  sleep 1  # the overlay is laid
  poll_window 4 &
  poller=$!
  sleep 1
  write_list "$fixture_dir/hand.txt" "$(printf '10-%04d-0400-000' "$x")"
  focus_output HEADLESS-1
  as_user env WAYLAND_DEBUG=1 timeout 60 dbus-run-session -- "$clickloom" --play 1 \
    "$fixture_dir/hand.txt" 2> "$fixture_dir/hand.debug" || fail "the hand's --play ended with $?"
  wait "$poller"
  released=$(grep -E 'zwlr_virtual_pointer_v1@[0-9]+\.button\([0-9]+, 272, 0\)' "$fixture_dir/hand.debug" |
    tail -1 | sed -E 's/^\[ *([0-9]+)\.([0-9]{3})\].*/\1\2/')
  [ -n "$released" ] || fail "the hand's log shows no release: $(tail -5 "$fixture_dir/hand.debug")"
  shown=$(shown_us "$x_pos_box")
  first=$(ls "$frames" | grep "xwd$" | sort | sed -n "1s/\.xwd$//p")
  [[ "$(ms "${first#*-}" "$released")" != -* ]] || fail "the poll began after the pick's click"
  picks+="${picks:+, }$(ms "$released" "$shown")"
  polls+="${polls:+, }$(ms 0 $((4000000 / $(ls "$frames" | grep -c 'xwd$'))))"
  press_in_window -k Tab  # as the pointing story reads them: no caret in either box
  wait_for 5 boxes_show "$x" 400 || fail "after the pick the boxes read $(boxes_read | tr '\n' ' ')"

  # The reference: Y Pos's text, selected, replaced by a digit typed by wtype;
  # again where XWayland lost the key of wtype's new keyboard.
  for _ in 1 2 3; do
    focus_y_pos
    press_in_window -k End -M shift -k Home -m shift
    poll_window 2 &
    poller=$!
    sleep 0.5
    focus_clickloom
    as_user env WAYLAND_DEBUG=1 wtype -s 300 5 2> "$fixture_dir/wtype.debug"
    wait "$poller"
    press_in_window -k Tab  # no caret in either box
    wait_for 3 boxes_show "$x" 5 && break
  done
  boxes_show "$x" 5 || fail "after the 5 typed the boxes read $(boxes_read | tr '\n' ' ')"
  sent=$(grep -E 'zwp_virtual_keyboard_v1@[0-9]+\.key\([0-9]+, [0-9]+, 1\)' "$fixture_dir/wtype.debug" |
    tail -1 | sed -E 's/^\[ *([0-9]+)\.([0-9]{3})\].*/\1\2/')
  [ -n "$sent" ] || fail "wtype's log shows no key: $(tail -5 "$fixture_dir/wtype.debug")"
  typed+="${typed:+, }$(ms "$sent" "$(shown_us "$y_pos_box")")"
done
figure pick_click_to_boxes_sway ms "$picks"
figure pick_typed_key_to_boxes_sway ms "$typed"
figure pick_poll_interval_sway ms "$polls"
