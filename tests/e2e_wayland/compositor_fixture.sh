# The fixture of the Wayland stories (sourced): a headless compositor run as
# an ordinary user (compositors refuse root), with an XDG_RUNTIME_DIR of its
# own (mode 0700), the programs under test started as that user, each in a
# session bus of its own, and everything stopped again at the end.
#   fixture_start_programs CLICKLOOM RECORDER POSISCOPE   copies them where the user may run them
#   as_user CMD...         runs CMD as the user, in the compositor's session
#   start_compositor CMD...  the compositor, stopped at the end
#   start_sway [CONFIG LINE...]  headless sway with XWayland: HEADLESS-1, 1280 x 1024 at (0, 0),
#                          and $sway_outputs outputs in all (1 unless set)
#   start_labwc OUTPUTS [RULE...]  headless labwc with XWayland and OUTPUTS outputs, laid out by
#                          labwc_layout; each RULE a <windowRule> of its rc.xml
#   start_recorder [LOG [OUTPUT]]  the native Wayland window (on OUTPUT: a number, or a point "X,Y"); waits for it to fill the output
#   fixture_skip WHY       ends the story as skipped (status 77), saying why
set -euo pipefail
# shellcheck source=session_processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/session_processes.sh"

readonly kSkipped=77
fixture_user=clickloom-test
fixture_dir=""
runtime_dir=""
fixture_pids=()

fixture_skip() {
  echo "SKIPPED: $*" >&2
  exit "$kSkipped"
}

fail() {
  echo "FAILED: $*" >&2
  [ -n "${recorder_log:-}" ] && { echo "The recorder's log:"; cat "$recorder_log"; } >&2
  exit 1
}

fixture_stop() {
  local pid
  for pid in "${fixture_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${fixture_pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  # What the programs' session buses started (the desktop portals) outlives them.
  [ -n "$fixture_dir" ] && for pid in $(session_pids "$fixture_owner" "$runtime_dir"); do
    kill "$pid" 2>/dev/null || true
  done
  [ -n "$fixture_dir" ] && rm -rf "$fixture_dir"
}
trap fixture_stop EXIT

# As root, the stories run as an ordinary user made for them; otherwise as
# whoever runs the tests.
if [ "$(id -u)" -eq 0 ]; then
  id "$fixture_user" >/dev/null 2>&1 || useradd -m "$fixture_user" 2>/dev/null ||
    id "$fixture_user" >/dev/null 2>&1 || fixture_skip "cannot create the user $fixture_user"
  as_root_prefix=(runuser -u "$fixture_user" --)
  fixture_owner=$fixture_user
  fixture_home=$(getent passwd "$fixture_user" | cut -d: -f6)
else
  as_root_prefix=()
  fixture_owner=$(id -un)
  fixture_home=$HOME
fi
fixture_dir=$(mktemp -d /tmp/clickloom-18-XXXXXX)
chmod 755 "$fixture_dir"
runtime_dir=$fixture_dir/runtime
mkdir -m 700 "$runtime_dir"
[ "$(id -u)" -eq 0 ] && chown "$fixture_user:" "$runtime_dir" "$fixture_dir"
wayland_socket=""
x_display=""

as_user() {
  "${as_root_prefix[@]}" env -i PATH=/usr/bin:/bin HOME="$fixture_home" XDG_RUNTIME_DIR="$runtime_dir" \
    WAYLAND_DISPLAY="$wayland_socket" DISPLAY="$x_display" NO_AT_BRIDGE=1 \
    GSETTINGS_BACKEND=memory "$@"
}

# Starts the compositor in the background as the user; its pid (its own,
# not a wrapper's) is stopped at the end, and every client ends with it.
start_compositor() {
  local pid_file=$fixture_dir/pid.$RANDOM
  as_user sh -c 'echo $$ > "$0"; exec "$@"' "$pid_file" "$@" &
  for _ in $(seq 50); do [ -s "$pid_file" ] && break; sleep 0.05; done
  fixture_pids+=("$(cat "$pid_file")")
}

wait_for() {  # wait_for SECONDS TEST...
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  return 1
}

start_sway() {
  {
    echo "output HEADLESS-1 mode 1280x1024 position 0 0"
    echo "xwayland enable"
    echo "exec echo \$DISPLAY > $runtime_dir/x-display"
    printf '%s\n' "$@"
  } > "$fixture_dir/sway.config"
  chmod 644 "$fixture_dir/sway.config"
  start_compositor env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="${sway_outputs:-1}" \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$fixture_dir/sway.config"
  wait_for 10 test -S "$runtime_dir/wayland-1" || fixture_skip "headless sway did not start"
  wait_for 10 test -s "$runtime_dir/x-display" || fail "sway started no XWayland"
  wayland_socket=wayland-1
  x_display=$(cat "$runtime_dir/x-display")
}

# labwc has no output settings of its own: the outputs are laid out once it
# runs, by the output-management protocol; the program it starts is given
# its display names.
start_labwc() {
  local config=$fixture_dir/labwc outputs=$1
  shift
  mkdir -p "$config"
  printf '<labwc_config><windowRules>%s</windowRules></labwc_config>\n' "$*" > "$config/rc.xml"
  chmod -R a+rX "$config"
  start_compositor env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="$outputs" WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman labwc -C "$config" \
    -s "sh -c 'echo \$WAYLAND_DISPLAY \$DISPLAY > $runtime_dir/displays'"
  wait_for 10 test -s "$runtime_dir/displays" || fixture_skip "headless labwc did not start"
  read -r wayland_socket x_display <"$runtime_dir/displays"
  [ -n "$x_display" ] || fail "labwc started no XWayland"
}
# labwc_layout WLR-RANDR-ARGUMENT...: HEADLESS-1 1280 x 1024 at (0, 0),
# HEADLESS-2 640 x 480 at (-640, 200), and what the arguments add.
labwc_layout() {
  as_user wlr-randr --output HEADLESS-1 --custom-mode 1280x1024 --pos 0,0 \
    --output HEADLESS-2 --custom-mode 640x480 --pos -640,200 "$@" ||
    fail "the outputs could not be laid out"
}
# start_labwc_recorders: a native window on HEADLESS-1 (its log
# $recorder_log) and one on HEADLESS-2 ($left_log).
start_labwc_recorders() {
  left_log=$fixture_dir/left-recorder.log
  start_recorder "$recorder_log" 0,0
  start_recorder "$left_log" -640,200
}

fixture_start_programs() {
  cp "$1" "$fixture_dir/clickloom"
  cp "$2" "$fixture_dir/recorder"
  cp "$3" "$fixture_dir/posiscope"
  chmod 755 "$fixture_dir/clickloom" "$fixture_dir/recorder" "$fixture_dir/posiscope"
  clickloom=$fixture_dir/clickloom
  recorder_log=$fixture_dir/recorder.log
  : > "$recorder_log"
  chmod 666 "$recorder_log"
}

# A list file as the program saves it: the texts, "-", then the codes.
write_list() {  # write_list FILE CODE...
  local file=$1 code
  shift
  : > "$file"
  for code in "$@"; do printf '"%s"\r\n' "$code" >> "$file"; done
  printf '"-"\r\n' >> "$file"
  for code in "$@"; do printf '"%s"\r\n' "$code" >> "$file"; done
  chmod 644 "$file"
}

clickloom_as_user() {  # the program in a session bus of its own, as every desktop gives one
  as_user timeout 60 dbus-run-session -- "$clickloom" "$@"
}

# On the focused output (or on OUTPUT, numbered from 0), logging to LOG
# ($recorder_log unless given); ends with the compositor, as every client of
# it does.
start_recorder() {  # start_recorder [LOG [OUTPUT]]
  local log=${1:-$recorder_log}
  : > "$log"
  chmod 666 "$log"
  as_user env GDK_BACKEND=wayland dbus-run-session -- "$fixture_dir/recorder" ${2:+"$2"} \
    >> "$log" 2>> "$fixture_dir/recorder.errors" &
  wait_for 15 grep -q '^ready' "$log" || fail "the recorder's window never filled the output"
}

# shellcheck source=posiscope_labels.sh
source "$(dirname "${BASH_SOURCE[0]}")/posiscope_labels.sh"
# What Posiscope's window (X11 window id $1) shows of the pointer's x and y.
posiscope_reads() {
  as_user import -window "$1" "$runtime_dir/posiscope.png"
  posiscope_picture_reads "$runtime_dir/posiscope.png" "$fixture_dir"
}

# posiscope_sees_pointer: Posiscope shows "?" until it has seen the pointer,
# the pointer's exact place over its own X11 window, and "?" over the native
# window at $recorder_log's (100, 900), where the hand's last click goes.
posiscope_sees_pointer() {
  local viewer viewer_x viewer_y first_read over_native playback expected X Y
  as_user dbus-run-session -- "$fixture_dir/posiscope" > /dev/null 2>&1 &
  wait_for 10 as_user xdotool search --onlyvisible --name '^Posiscope$' > /dev/null ||
    fail "Posiscope's window never showed"
  viewer=$(as_user xdotool search --onlyvisible --name '^Posiscope$' | tail -1)
  eval "$(as_user xdotool getwindowgeometry --shell "$viewer")"
  sleep 0.5  # past the first ticks: before them the labels read 0, as the window starts
  first_read=$(posiscope_reads "$viewer")
  [ "$first_read" = $'?\n?' ] || fail "Posiscope showed a number before it saw the pointer: $first_read"
  # Read during each pause, while the program's own window is still there.
  viewer_x=$((X + 100))
  viewer_y=$((Y + 20))
  # A second click a little further on: XWayland loses the pointer, until it
  # moves, when an X11 window (the program's own, as it opens) comes or goes.
  write_list "$fixture_dir/viewer.txt" \
    "$(printf '01-%04d-%04d-000' $((viewer_x - 5)) $((viewer_y - 5)))" 00-0000-0000-001 \
    "$(printf '01-%04d-%04d-000' "$viewer_x" "$viewer_y")" 00-0000-0000-003 \
    01-0100-0900-000 00-0000-0000-003
  : > "$recorder_log"
  clickloom_as_user --play 1 "$fixture_dir/viewer.txt" &
  playback=$!
  expected="$viewer_x"$'\n'"$viewer_y"
  reads_pointer_on_viewer() { [ "$(posiscope_reads "$viewer")" = "$expected" ]; }
  wait_for 5 reads_pointer_on_viewer || fail "over its window Posiscope showed: $(posiscope_reads "$viewer")"
  wait_for 10 grep -q '^release 3 ' "$recorder_log" || fail "the click on the native window never came"
  sleep 0.5
  over_native=$(posiscope_reads "$viewer")
  [ "$over_native" = $'?\n?' ] || fail "over the native window Posiscope showed: $over_native"
  wait "$playback" || fail "--play ended with $?"
}

# needs PROGRAM...: skips the story unless each is installed.
needs() {
  local program
  for program in "$@"; do
    command -v "$program" >/dev/null || fixture_skip "$program is not installed (scripts/install-deps)"
  done
}

# check_wlroots_session DESKTOP: what --check prints on a wlroots compositor.
# Only what the program prints counts: the session bus and GIO write lines
# of their own to standard error (gvfs's activation, for one).
check_wlroots_session() {
  local check
  check=$(clickloom_as_user --check 2>"$fixture_dir/check.err") ||
    fail "--check ended with $? on $1: $check $(cat "$fixture_dir/check.err")"
  [ "$check" = "session: Wayland ($1)
clicks: wlroots virtual pointer
stop: Esc, taken by a layer-shell surface
posiscope sees the pointer: over X11 windows only; elsewhere it shows that it cannot" ] ||
    fail "--check said: $check"
}

# start_sway_recorders: a native window on HEADLESS-2 (its log $left_log),
# then one on HEADLESS-1; swaymsg_as_user CMD... speaks to the running sway.
swaymsg_as_user() { as_user env SWAYSOCK="$(ls "$runtime_dir"/sway-ipc.*.sock)" swaymsg "$@" > /dev/null; }
start_sway_recorders() {
  swaymsg_as_user 'focus output HEADLESS-2'
  left_log=$fixture_dir/left-recorder.log
  start_recorder "$left_log"
  swaymsg_as_user 'focus output HEADLESS-1'
  start_recorder
}

# The presses and releases the recorder saw, without their times.
presses() { grep -E '^(press|release)' "${1:-$recorder_log}" | cut -d' ' -f1-4 || true; }
# presses_become EXPECTED [LOG]: true once the presses seen are EXPECTED; the
# last click of a program that just ended may reach the recorder's log later.
presses_become() {
  local tries=50
  until [ "$(presses "${@:2}")" = "$1" ]; do tries=$((tries - 1)); [ $tries -gt 0 ] || return 1; sleep 0.1; done
}
