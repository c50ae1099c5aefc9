# What the Wayland stories share: the desktop's services, the session's
# environment, the native Wayland click recorder, a list of clicks played
# by Clickloom through the remote-desktop portal, and the presses it saw.
#   source story_lib.sh RUNTIME   (as the test user, inside its own bus)
set -euo pipefail
runtime=$1
bin=$runtime/bin
cd "$runtime"

show_logs() {
  for log in "$runtime"/*.log; do
    echo "--- $(basename "$log")" >&2
    tail -n 15 "$log" >&2
  done
}
skip() {
  echo "SKIP: $*" >&2
  show_logs
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  show_logs
  exit 1
}

# Stops everything of this session: what the story started and what the
# bus started for it (the portals), found by the runtime folder they share.
finish() {
  # The document portal's file system, mounted in the runtime folder.
  fusermount3 -u -z "$runtime/doc" 2>/dev/null || fusermount -u -z "$runtime/doc" 2>/dev/null || true
  for pid in $(pgrep -u "$(id -u)"); do
    [ "$pid" -eq $$ ] || [ "$pid" -eq "$PPID" ] && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$runtime" &&
      kill "$pid" 2>/dev/null
  done
  return 0
}
trap finish EXIT

# wait_for_line FILE PATTERN SECONDS: true once a line of FILE matches.
wait_for_line() {
  local tries=$(($3 * 10))
  while [ $tries -gt 0 ]; do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# The screen share's and the portals' services, as a desktop session has them.
start_media_services() {
  pipewire >pipewire.log 2>&1 &
  wireplumber >wireplumber.log 2>&1 &
}

# The first program a compositor starts: it writes down the display names
# the compositor gave it (compositors split a command line of their own).
first_program=$bin/first_program
printf '#!/bin/sh\nenv >"%s/session.env"\nexec sleep 600\n' "$runtime" >"$first_program"
chmod +x "$first_program"

# enter_session DESKTOP: takes those names for this story and for every
# service the bus starts from now on.
enter_session() {
  wait_for_line session.env '^WAYLAND_DISPLAY=' 20 || skip "the compositor did not come up"
  wait_for_line session.env '^DISPLAY=' 1 || skip "the compositor started no Xwayland"
  export XDG_CURRENT_DESKTOP=$1 XDG_SESSION_TYPE=wayland
  export "$(grep '^WAYLAND_DISPLAY=' session.env)" "$(grep '^DISPLAY=' session.env)"
  grep -q '^XAUTHORITY=' session.env && export "$(grep '^XAUTHORITY=' session.env)"
  dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE ${XAUTHORITY:+XAUTHORITY}
}

# A native Wayland window over the whole output, logging every press.
start_recorder() {
  GDK_BACKEND=wayland "$bin/wayland_click_recorder" >recorder.log 2>&1 &
  wait_for_line recorder.log '^ready 1280 1024$' 20 || fail "the click recorder did not show"
}

# The clicks played: away from Clickloom's own window at the top left, one
# on the output's last pixel and one past it (taken to the edge, as a cursor
# stays on the screen).
write_list() {
  printf '"%s"\r\n' "< Left Click > at (700,100)" "< Right Click > at (640,800)" \
    "< Left Click > at (1279,1023)" "< Left Click > at (1500,1100)" "-" \
    "10-0700-0100-000" "01-0640-0800-000" "10-1279-1023-000" "10-1500-1100-000" >clicks.cla
}
expected_presses() {
  local pass
  for pass in $(seq "$1"); do
    printf 'press 1 700 100\npress 3 640 800\npress 1 1279 1023\npress 1 1279 1023\n'
  done
}

# start_playback PASSES: Clickloom plays the list in the background (the
# test's own time limit ends a playback that hangs).
start_playback() {
  "$bin/clickloom" --play "$1" clicks.cla >clickloom.log 2>&1 &
  playback=$!
}
# finish_playback: waits for it; its exit status.
finish_playback() {
  local status=0
  wait "$playback" || status=$?
  return $status
}

presses() { awk '$1 == "press" { print $1, $2, $3, $4 }' recorder.log; }

# GNOME: headless mutter, with its Xwayland for Clickloom's window.
start_mutter() {
  command -v mutter >/dev/null || skip "mutter is not installed"
  [ -x /usr/libexec/xdg-desktop-portal-gnome ] || skip "xdg-desktop-portal-gnome is not installed"
  start_media_services
  mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display clickloom-e2e-gnome \
    -- "$first_program" >mutter.log 2>&1 &
  enter_session GNOME
}

# The fixture's hand on mutter (mutter_hand), taking commands on descriptor 3.
start_hand() {
  mkfifo hand.in
  "$bin/mutter_hand" <hand.in >hand.log 2>&1 &
  exec 3>hand.in
  wait_for_line hand.log '^ready$' 10 || fail "the fixture's hand found no remote-desktop API"
}
# answer COMMANDS...: the hand does each in turn; all must succeed.
answer() {
  local command before tries
  for command in "$@"; do
    before=$(grep -c . hand.log)
    echo "$command" >&3
    tries=300
    until [ "$(grep -c . hand.log)" -gt "$before" ] || [ $tries -eq 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    [ "$(tail -n 1 hand.log)" = ok ] || fail "the hand could not: $command"
  done
}
# As a person gives it: the pointer switched on, then Share.
give_consent_on_gnome() {
  answer "wait-window 20 Remote desktop" "check switch|Allow remote interaction" \
    "click button|_Share Share"
}
