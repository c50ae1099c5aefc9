#!/usr/bin/env bash
# The Windows programs on desktops of several monitors: under Wine on Xorg
# with the dummy driver, whose monitors xrandr lays out, the points of a
# list count from the primary monitor's corner (negative left of and above
# it), Posiscope shows the same numbers, a layout changed during a playback
# moves the next click, and at 120 and 144 dpi the points stay physical
# pixels. Skipped (status 77) when Xorg cannot start here.
source "$(dirname "$0")/e2e_lib.sh" "$1"
support=$(cd "$(dirname "$0")/../support" && pwd)

skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "Xorg with the dummy driver needs root here"
[ -r /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  skip "no Xorg dummy driver (package xserver-xorg-video-dummy)"

# A desktop of this story's own: its Xorg on a display number it picks free,
# and a Wine prefix on it.
Xorg -displayfd 3 -config "$support/xorg-monitors.conf" -configdir "$work" \
  -logfile "$work/xorg.log" -dpi 96 -nolisten tcp -noreset -novtswitch -sharevts vt20 \
  3>"$work/display" </dev/null >/dev/null 2>&1 &
xorg=$!
leave_desktop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  kill "$xorg" 2>/dev/null || true
  # shellcheck source=/dev/null
  source "$CLICKLOOM_WINE_DIR/environment"  # what finish cleans up is the fixture's again
}
trap 'leave_desktop; finish' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || skip "Xorg did not start: $(tail -5 "$work/xorg.log" 2>/dev/null)"
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY WINEPREFIX="$work/prefix"
for output in DUMMY1 DUMMY2; do xrandr --addmode "$output" 1280x1024; done

bash "$(dirname "$0")/wine_fixture" prefix "$work" || skip "no Wine prefix on the Xorg display"

# What the Windows programs see of the desktop (virtual screen, monitors).
monitors() { wine "$bin_dir/monitors.exe" </dev/null 2>/dev/null | tr -d '\r'; }

# arrange VIRTUAL PRIMARY_POS [OTHER_POS...]: monitors of 1280x1024 at these
# root places (WxH form), the first primary, DUMMY2 off when not given; then
# waits until Wine's desktop, which follows RandR's change events while it
# runs, gives the programs the virtual screen VIRTUAL ("left top width
# height").
arrange() {
  local virtual=$1 i=1
  local command=(xrandr --output DUMMY0 --mode 1280x1024 --pos "$2" --primary)
  shift 2
  for place in "$@"; do
    command+=(--output "DUMMY$i" --mode 1280x1024 --pos "$place")
    i=$((i + 1))
  done
  [ "$i" -lt 3 ] && command+=(--output DUMMY2 --off)
  "${command[@]}"
  # Wine reads RandR's current state, which the dummy driver brings up to
  # date only when a client probes the outputs.
  xrandr --query >/dev/null
  for _ in $(seq 50); do
    [ "$(monitors | head -1)" = "virtual $virtual" ] && return 0
    sleep 0.1
  done
  fail "Wine did not follow the layout: $(monitors)"
}

# One recorder over the whole virtual screen of every layout, for the whole
# story.
start_recorder -1280 -1024 3840 3072
arrange "-1280 0 2560 1024" 1280x0 0x0
[ "$(monitors)" = $'virtual -1280 0 2560 1024\nmonitor 0 0 1280 1024 primary\nmonitor -1280 0 0 1024' ] ||
  fail "Wine's monitors with the primary right of another: $(monitors)"

# list_of_clicks FILE X,Y... [PAUSE]: left clicks at those points, then a
# pause of PAUSE seconds when given.
list_of_clicks() {
  local file=$1 codes="" point x y
  shift
  for point in "$@"; do
    case $point in
      *,*)
        IFS=, read -r x y <<<"$point"
        printf '"< Left Click > at (%s,%s)"\r\n' "$x" "$y"
        codes+=$(printf '"10-%04d-%04d-000"\r\n_' "$x" "$y")
        ;;
      *)
        printf '"[ Pause Action ] for %03d seconds  at (0,0)"\r\n' "$point"
        codes+=$(printf '"00-0000-0000-%03d"\r\n_' "$point")
        ;;
    esac
  done >"$file"
  printf '"-"\r\n%s' "${codes//_/}" >>"$file"
}

pointer() { xdotool getmouselocation | cut -d' ' -f1-2; }

# play_on_layout NAME ORIGIN_X ORIGIN_Y X,Y...: the clicks of a list played
# once reach the recorder at those points and leave the X pointer at the
# last one counted from the primary's corner on the root.
play_on_layout() {
  local name=$1 origin_x=$2 origin_y=$3
  shift 3
  local before
  before=$(wc -l <"$work/clicks.txt")
  list_of_clicks "$work/$name.cla" "$@"
  wine "$bin_dir/clickloom.exe" --play 1 "$(windows_path "$work/$name.cla")" \
    </dev/null >>"$work/wine.log" 2>&1
  local expected="" point x y
  for point in "$@"; do
    IFS=, read -r x y <<<"$point"
    expected+="left-down $x $y"$'\n'"left-up $x $y"$'\n'
  done
  local seen
  seen=$(tail -n +$((before + 1)) "$work/clicks.txt" | cut -d' ' -f1-3)
  [ "$seen" = "${expected%$'\n'}" ] || fail "$name: the recorder saw $seen, not the points $*"
  [ "$(pointer)" = "x:$((origin_x + x)) y:$((origin_y + y))" ] ||
    fail "$name: the last click put the X pointer at $(pointer)"
}

play_on_layout primary-right-of-another 1280 0 200,600 -400,700
arrange "0 -1024 1280 2048" 0x1024 0x0
play_on_layout primary-below-another 0 1024 200,600 700,-300
arrange "-1280 -1024 2560 2048" 1280x1024 0x1024 1280x0
play_on_layout three-with-the-primary-in-the-corner 1280 1024 200,600 -700,300 300,-500

# viewer_shows X Y: Posiscope reads X and Y (OCR at a few thresholds).
viewer_shows() {
  local threshold text=""
  for threshold in 60 70 80; do
    text=$(read_viewer "$threshold")
    [[ " $text " == *" X-$1 Y-$2 "* ]] && return 0
  done
  fail "the viewer reads $text, not ($1, $2)"
}
start posiscope
# It opens at its place counted from the primary's corner, so on the primary.
read -r left top < <(xwininfo -id "$(wait_window Posiscope)" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
if ! { [ "$left" -ge 1280 ] && [ "$left" -lt 2560 ] && [ "$top" -ge 1024 ] && [ "$top" -lt 2048 ]; }; then
  fail "the viewer opened at ($left, $top) on the root, off the primary monitor"
fi
xdotool mousemove 1280 1024
sleep 0.3
viewer_shows 0 0
xdotool mousemove 700 1500
sleep 0.3
viewer_shows -580 476
xdotool mousemove 1500 500
sleep 0.3
viewer_shows 220 -524
wine taskkill /F /IM posiscope.exe </dev/null >/dev/null 2>&1 || true

# The layout changes during the first pass's pause: the second pass's click
# counts from the new primary's corner.
list_of_clicks "$work/change.cla" 200,600 3
before=$(wc -l <"$work/clicks.txt")
start clickloom --play 2 "$(windows_path "$work/change.cla")"
for _ in $(seq 100); do
  [ "$(pointer)" = "x:1480 y:1624" ] && break
  sleep 0.1
done
[ "$(pointer)" = "x:1480 y:1624" ] || fail "the first pass put the X pointer at $(pointer)"
xrandr --output DUMMY0 --pos 1280x0 --output DUMMY1 --pos 0x0 --output DUMMY2 --off
xrandr --query >/dev/null
for _ in $(seq 100); do
  [ "$(pointer)" = "x:1480 y:600" ] && break
  sleep 0.1
done
[ "$(pointer)" = "x:1480 y:600" ] || fail "after the layout change the click went to $(pointer)"
wait_clicks $((before + 4)) 10

# Scaled displays: the point typed in is the physical pixel put under the
# pointer, and the viewer shows it, at 120 and 144 dpi alike.
for scale in 120 144; do
  set_dpi "$scale"
  list_of_clicks "$work/scaled.cla" -300,500
  wine "$bin_dir/clickloom.exe" --play 1 "$(windows_path "$work/scaled.cla")" \
    </dev/null >>"$work/wine.log" 2>&1
  [ "$(pointer)" = "x:980 y:500" ] || fail "at $scale dpi (-300, 500) put the X pointer at $(pointer)"
  start posiscope
  wait_window Posiscope >/dev/null
  sleep 0.3
  viewer_shows -300 500
  wine taskkill /F /IM posiscope.exe </dev/null >/dev/null 2>&1 || true
  window_gone Posiscope 5 || fail "the viewer stayed"
done
echo "monitor layouts: clicks and the viewer count from the primary's corner on three layouts," \
  "follow a change, and keep physical pixels at 120 and 144 dpi"
