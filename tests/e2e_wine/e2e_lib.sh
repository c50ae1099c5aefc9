# What every end-to-end story under Wine shares: the fixture's desktop, the
# programs started and stopped again, and a user's clicks and keys.
#   source e2e_lib.sh BIN_DIR
set -euo pipefail
bin_dir=$1
# shellcheck source=../support/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/layout.sh"
# shellcheck source=/dev/null
source "$CLICKLOOM_WINE_DIR/environment"
work=$(mktemp -d "$CLICKLOOM_WINE_DIR/story.XXXXXX")
started=()

# Says what went wrong and keeps a picture of the screen beside the logs.
fail() {
  echo "FAIL: $*" >&2
  import -window root "$CLICKLOOM_WINE_DIR/failed-$(basename "$0" .sh).png" 2>/dev/null || true
  exit 1
}

# Stops whatever this story started, in the prefix's own Windows processes,
# and undoes what it changed (the commands in undo).
undo=()
finish() {
  for command in "${undo[@]}"; do eval "$command" || true; done
  for name in clickloom.exe posiscope.exe click_recorder.exe; do
    wine taskkill /F /IM "$name" </dev/null >/dev/null 2>&1 || true
  done
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

# set_dpi DPI: the desktop's scale for the programs started after it.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
  dpi=$1
  undo+=("set_dpi 96")
}

# start NAME ARGS...: starts a program of the bin folder under Wine.
start() {
  local name=$1
  shift
  wine "$bin_dir/$name.exe" "$@" </dev/null >>"$work/wine.log" 2>&1 &
  started+=($!)
}

# wait_window TITLE [SECONDS]: the X id of a shown window with that title.
wait_window() {
  local title=$1 seconds=${2:-20} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$title\" within $seconds s"
}

# window_gone TITLE SECONDS: true when no such window is shown by then.
window_gone() {
  local title=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The layout tables' twips on the screen: a form's client area is the X
# window that Wine maps for it (the window manager draws the frame around
# it), 1440 twips to an inch at the desktop's DPI (Wine's LogPixels).
dpi=96

# click_in TITLE LEFT TOP WIDTH HEIGHT: a left click at the middle of a place
# given in twips within the client area of the window with that title.
# (xwininfo tells a framed window's place truly; xdotool adds the frame).
click_in() {
  local x y
  read -r x y < <(xwininfo -id "$(wait_window "$1")" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  xdotool mousemove $((x + ($2 + $4 / 2) * dpi / 1440)) $((y + ($3 + $5 / 2) * dpi / 1440)) click 1
  sleep 0.2
}

# The main window's title: the program's name, or the pass while a playback runs.
main_window='Clickloom( - pass .*)?'
# main_control NAME: a left click on a control of the main window.
# shellcheck disable=SC2046 # the place is four numbers
main_control() { click_in "$main_window" $(layout_place frmMain "$1"); }

press_add_action() { main_control cmdAction; }
press_start_loop() { main_control cmdStart; }
press_clear_list() { main_control cmdClearList; }
press_load_list() { main_control cmdLoad; }
press_save_list() { main_control cmdSave; }
press_run_posiscope() { main_control cmdRunC; }
press_about() { main_control cmdAbout; }
press_exit() { main_control cmdExit; }

# type_into_box X|Y TEXT: replaces a coordinate box's text as a user would.
type_into_box() {
  if [ "$1" = X ]; then main_control txtXpos; else main_control txtYpos; fi
  xdotool key End BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 "$2"
}

# pick_action N: picks entry N (1 = "< Left Click >", 3 = "< Right Click >",
# 5 = "[ Pause Action ]", 6 = "[ End Actions  ]", 2 = a separator) from
# the open drop-down with the keys.
pick_action() {
  main_control cboActions
  xdotool key Home
  for _ in $(seq $(($1 - 1))); do xdotool key Down; done
  xdotool key Return
  sleep 0.2
}

# answer_input_box TITLE TEXT: types into the input box and presses OK.
answer_input_box() {
  wait_window "$1" >/dev/null
  sleep 0.3
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 0.2
}

# add_pause SECONDS: a pause action, its length typed into the pause prompt.
add_pause() {
  pick_action 5
  press_add_action
  answer_input_box "Enter Pause Time" "$1"
}

add_end_actions() {
  pick_action 6
  press_add_action
}

# play_once: Start Loop, answered 1.
play_once() {
  press_start_loop
  answer_input_box "Enter Times To Loop" 1
}

# add_click left|right X Y: one click action through the main window.
add_click() {
  type_into_box X "$2"
  type_into_box Y "$3"
  if [ "$1" = left ]; then pick_action 1; else pick_action 3; fi
  press_add_action
}

start_clickloom() {
  start clickloom
  wait_window Clickloom >/dev/null
  sleep 0.5
}

# read_viewer [THRESHOLD]: the labels of the viewer's window as one line of
# text ("X-321 Y-654"), enlarged and made black and white first (at 60 %
# unless told) for the OCR.
read_viewer() {
  import -window "$(wait_window Posiscope)" "$work/viewer.png"
  # ImageMagick's own convert: another of that name may come first on the PATH.
  /usr/bin/convert "$work/viewer.png" -resize 600% -colorspace Gray -threshold "${1:-60}%" \
    "$work/viewer-large.png"
  tesseract "$work/viewer-large.png" - --psm 6 -c tessedit_char_whitelist=0123456789XY- \
    2>/dev/null | tr -s '\n' ' '
}

# windows_path PATH: how a Windows program names a file of this machine.
windows_path() { echo "Z:${1//\//\\}"; }

# start_recorder [LEFT TOP WIDTH HEIGHT]: the recorder's window, by default
# a field of the screen away from the programs.
start_recorder() {
  start click_recorder "$(windows_path "$work/clicks.txt")" "${1:-600}" "${2:-450}" "${3:-400}" \
    "${4:-300}"
  wait_window "Click Recorder" >/dev/null
  touch "$work/clicks.txt"
}
clicks() { cat "$work/clicks.txt"; }

# wait_clicks N SECONDS: waits until N button messages are recorded.
wait_clicks() {
  for _ in $(seq $(($2 * 10))); do
    [ "$(wc -l <"$work/clicks.txt")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "$(wc -l <"$work/clicks.txt") button messages recorded, not $1: $(clicks)"
}

# seconds_between LINE_A LINE_B: the time from one recorded message to another.
seconds_between() {
  awk -v a="$1" -v b="$2" 'NR == a { ta = $4 } NR == b { tb = $4 } END { print tb - ta }' \
    "$work/clicks.txt"
}

# within VALUE LOW HIGH: true when LOW <= VALUE <= HIGH.
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
