#!/usr/bin/env bash
# What the Wayland stories share: the desktop's services, the session's
# environment, the native Wayland click recorder, a list of clicks played
# by Clickloom through the remote-desktop portal, and the presses it saw.
#   source story_lib.sh RUNTIME   (as the test user, inside its own bus)
set -euo pipefail
runtime=$1
bin=$runtime/bin
cd "$runtime"
# shellcheck source=../support/layout.sh
source "$bin/layout.sh"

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

# shellcheck source=session_processes.sh
source "$bin/session_processes.sh"
# Stops everything of this session.
finish() {
  # The document portal's file system, mounted in the runtime folder.
  fusermount3 -u -z "$runtime/doc" 2>/dev/null || fusermount -u -z "$runtime/doc" 2>/dev/null || true
  # The compositor first, given the time to end cleanly: the process
  # namespace's end kills what is left, and a compositor killed so leaves its
  # Xwayland display's lock file behind (with a pid of the namespace), which
  # no X server takes again.
  for pid in $(session_pids "$(id -u)" "$runtime" '^(mutter|\S*kwin_wayland) '); do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  for pid in $(session_pids "$(id -u)" "$runtime"); do kill "$pid" 2>/dev/null || true; done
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
  # mutter 48 starts its first program before its Wayland socket exists.
  for _ in $(seq 100); do [ -S "$runtime/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
  [ -S "$runtime/$WAYLAND_DISPLAY" ] || skip "the compositor opened no socket $WAYLAND_DISPLAY"
  grep -q '^XAUTHORITY=' session.env && export "$(grep '^XAUTHORITY=' session.env)"
  dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE ${XAUTHORITY:+XAUTHORITY}
}

# start_recorder [OUTPUT]: a native Wayland window over the whole of an
# output (the first by default), logging every press to recorder[OUTPUT].log.
start_recorder() {
  # Appended to, so that a story may empty the log while the recorder runs.
  : >"recorder${1:-}.log"
  GDK_BACKEND=wayland "$bin/wayland_click_recorder" "${1:-0}" >>"recorder${1:-}.log" 2>&1 &
  wait_for_line "recorder${1:-}.log" '^ready 1280 1024$' 20 ||
    fail "the click recorder did not show on output ${1:-0}"
}

# write_clicks CLICK...: the list Clickloom plays, each CLICK "L x y" or
# "R x y" (left or right) or "P seconds" (a pause), written as Save List
# writes it.
write_clicks() {
  local click button x y kind
  {
    for click in "$@"; do
      read -r button x y <<<"$click"
      [ "$button" = P ] && { printf '"[ Pause Action ]"\r\n'; continue; }
      kind=$([ "$button" = R ] && echo "Right" || echo "Left")
      printf '"< %s Click > at (%d,%d)"\r\n' "$kind" "$x" "$y"
    done
    printf '"-"\r\n'
    for click in "$@"; do
      read -r button x y <<<"$click"
      [ "$button" = P ] && { printf '"00-0000-0000-%03d"\r\n' "$x"; continue; }
      printf '"%s-%04d-%04d-000"\r\n' "$([ "$button" = R ] && echo 01 || echo 10)" "$x" "$y"
    done
  } >clicks.cla
}
# repeat TIMES LINE...: the lines, TIMES over.
repeat() {
  local times=$1
  shift
  for _ in $(seq "$times"); do printf '%s\n' "$@"; done
}

# The consent Clickloom keeps where the portal keeps consents, where the
# README says, and forgotten as it says.
export XDG_STATE_HOME=$runtime/state
token_file=$XDG_STATE_HOME/clickloom/remote-desktop-token
forget_consent() { rm -f "$token_file"; }

# start_playback PASSES: Clickloom plays the list in the background (the
# test's own time limit ends a playback that hangs), the desktop asking for
# consent afresh: a kept consent is forgotten first, unless
# start_playback_keeping_consent starts it.
start_playback() {
  forget_consent
  start_playback_keeping_consent "$@"
}
start_playback_keeping_consent() {
  "$bin/clickloom" --play "$1" clicks.cla >clickloom.log 2>&1 &
  playback=$!
}

# consent_once CLICKS CONSENT: after a run whose consent was given, where
# the portal keeps consents (RemoteDesktop version 2): the consent left a
# token that only its owner may read, a second run of the list (CLICKS
# clicks) plays by it with no dialog, and a token the portal does not know
# is asked past (CONSENT, a command, gives the consent) and replaced.
# Where the portal keeps none, no token is left.
consent_once() {
  local before started version
  version=$(portal_version)
  if [ "$version" -lt 2 ]; then
    [ ! -e "$token_file" ] || fail "a portal of version $version left a token"
    return 0
  fi
  [ "$(stat -c %a "$token_file" 2>/dev/null)" = 600 ] ||
    fail "no token kept, mode 0600: $(ls -l "$token_file" 2>&1)"
  before=$(pressed)
  started=$(date +%s%N)
  start_playback_keeping_consent 1
  finish_playback || fail "the playback by the kept consent ended with status $?"
  echo "$XDG_CURRENT_DESKTOP: a run by the kept consent in $((($(date +%s%N) - started) / 1000000)) ms"
  sleep 0.3
  [ $(($(pressed) - before)) -eq "$1" ] ||
    fail "the run by the kept consent pressed $(($(pressed) - before)) times, not $1"
  echo not-a-token-of-this-portal >"$token_file"
  before=$(pressed)
  start_playback_keeping_consent 1
  "$2"
  finish_playback || fail "the playback past an unknown token ended with status $?"
  sleep 0.3
  [ $(($(pressed) - before)) -eq "$1" ] ||
    fail "the run past an unknown token pressed $(($(pressed) - before)) times, not $1"
  [ "$(cat "$token_file")" != not-a-token-of-this-portal ] || fail "the unknown token was kept"
}
# finish_playback: waits for it; its exit status.
finish_playback() {
  local status=0
  wait "$playback" || status=$?
  return $status
}

# presses [OUTPUT]: the presses that output's recorder saw, without their times.
presses() { awk '$1 == "press" { print $1, $2, $3, $4 }' "recorder${1:-}.log"; }
# presses_become EXPECTED [OUTPUT]: true once the presses seen are EXPECTED; the
# last click of a program that just ended may reach the recorder's log later.
presses_become() {
  local tries=50
  until [ "$(presses "${@:2}")" = "$1" ]; do tries=$((tries - 1)); [ $tries -gt 0 ] || return 1; sleep 0.1; done
}

# The portal's RemoteDesktop version (0 where it tells none). Asked once: a
# portal that a story ends answers no more.
portal_version() {
  if [ -z "${remote_desktop_version:-}" ]; then
    remote_desktop_version=$(dbus-send --session --print-reply=literal \
      --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
      org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.RemoteDesktop \
      string:version 2>>portal_version.log | awk '{ print $NF }')
  fi
  echo "${remote_desktop_version:-0}"
}
# The portal's clicks go through libei where the portal hands over an
# emulated-input connection (RemoteDesktop version 2) and the system has
# libei; elsewhere through its screen-cast streams. portal_clicks: the
# words --check gives them.
portal_through_libei() {
  if [ -z "${through_libei:-}" ]; then
    through_libei=no
    if /sbin/ldconfig -p | grep 'libei\.so\.1 ' >/dev/null && [ "$(portal_version)" -ge 2 ]; then
      through_libei=yes
    fi
  fi
  [ "$through_libei" = yes ]
}
portal_clicks() {
  if portal_through_libei; then echo "remote-desktop portal, through libei"; else echo "remote-desktop portal"; fi
}

# pressed: how many presses all the story's recorders have seen.
pressed() { cat recorder*.log | grep -c '^press' || true; }

# clickloom_window TITLE: the id of Clickloom's shown window whose title
# matches TITLE (a pattern): its own, not the frame around it (mutter 48
# draws frames in an X11 client of its own, whose window has the same title).
clickloom_window() {
  local window
  for window in $(xdotool search --onlyvisible --class '^Clickloom$'); do
    xdotool getwindowname "$window" | grep -q -- "$1" && echo "$window" && return 0
  done
  return 1
}

# exit_stops_a_playback PASSES CLICKS_PER_PASS CONSENT: a long playback of
# the list (CONSENT, a command, gives the desktop's consent), and once it has
# clicked three times, Exit clicked in Clickloom's window on Xwayland
# (through XTest there, as a person's click reaches an X11 window): the
# program ends at once, and nothing clicks after it.
exit_stops_a_playback() {
  local before window left top x y width height played
  before=$(pressed)
  start_playback "$1"
  "$3"
  for _ in $(seq 100); do [ "$(pressed)" -ge $((before + 3)) ] && break; sleep 0.1; done
  [ "$(pressed)" -ge $((before + 3)) ] || fail "the long playback did not click"
  window=$(clickloom_window '^Clickloom')
  read -r left top < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  read -r x y width height < <(layout_place frmMain cmdExit)
  xdotool mousemove $((left + (x + width / 2) / 15)) $((top + (y + height / 2) / 15)) click 1
  for _ in $(seq 20); do kill -0 "$playback" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$playback" 2>/dev/null || fail "Exit did not end the playback within 2 s"
  finish_playback || true
  played=$(($(pressed) - before))
  sleep 1
  [ $(($(pressed) - before)) -eq "$played" ] || fail "clicks after Exit"
  [ "$played" -lt $(($1 * $2)) ] || fail "Exit stopped nothing: every pass played"
  echo "$XDG_CURRENT_DESKTOP: Exit ended the playback after $played of its $(($1 * $2)) clicks"
}

# start_mutter [OUTPUTS [SIZE]]: headless mutter with that many outputs of
# SIZE (one of 1280x1024 by default), side by side, and its Xwayland for
# Clickloom's window.
start_mutter() {
  command -v mutter >/dev/null || skip "mutter is not installed"
  [ -x /usr/libexec/xdg-desktop-portal-gnome ] || skip "xdg-desktop-portal-gnome is not installed"
  local outputs=()
  for _ in $(seq "${1:-1}"); do outputs+=(--virtual-monitor "${2:-1280x1024}"); done
  start_media_services
  read_gnome_consent_dialog
  mutter --headless --wayland "${outputs[@]}" --wayland-display clickloom-e2e-gnome \
    -- "$first_program" >mutter.log 2>&1 &
  enter_session GNOME
}

# start_kwin: headless kwin_wayland with one output of 1280 x 1024, its
# Xwayland, and the desktop's own portal; $kwin_major is its version.
start_kwin() {
  kwin=$(command -v kwin_wayland) || skip "kwin_wayland is not installed"
  # Plasma 6's portal backend is chosen by the desktop's name, which the bus
  # must know before any Qt program (kwin --version too) starts the portal;
  # headless kwin lets the portal use its restricted screen-cast protocol
  # only when told to check no permission.
  dbus-update-activation-environment XDG_CURRENT_DESKTOP=KDE QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
  [ -x /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde ] ||
    ls /usr/lib/*/libexec/xdg-desktop-portal-kde >/dev/null 2>&1 ||
    skip "xdg-desktop-portal-kde is not installed"
  # Where the system refuses the binary's file capability, a copy of it
  # without the capability runs (under the same name, which kwin expects).
  if ! "$kwin" --version >/dev/null 2>&1; then
    cp "$kwin" "$bin/kwin_wayland"
    kwin=$bin/kwin_wayland
  fi
  kwin_major=$("$kwin" --version | awk '{ print $2 }' | cut -d. -f1)
  # As Plasma's session names its version to the programs it starts.
  export KDE_SESSION_VERSION=$kwin_major
  start_media_services
  "$kwin" --virtual --width 1280 --height 1024 --socket clickloom-e2e-kde --xwayland \
    --no-lockscreen -- "$first_program" >kwin.log 2>&1 &
  enter_session KDE
}

# The fixture's hand on mutter (mutter_hand), taking commands on descriptor 3.
start_hand() {
  mkfifo hand.in
  "$bin/mutter_hand" <hand.in >hand.log 2>&1 &
  exec 3>hand.in
  wait_for_line hand.log '^ready$' 10 || fail "the fixture's hand found no remote-desktop API"
}
# hand_says COMMAND: what the hand answered, "ok" or "failed".
hand_says() {
  local before
  before=$(grep -c . hand.log)
  echo "$1" >&3
  for _ in $(seq 300); do [ "$(grep -c . hand.log)" -gt "$before" ] && break; sleep 0.1; done
  tail -n 1 hand.log
}
# answer COMMANDS...: the hand does each in turn; all must succeed.
answer() {
  local command before
  for command in "$@"; do
    before=$(grep -c . hand.log)
    [ "$(hand_says "$command")" = ok ] ||
      fail "the hand could not: $command; it saw: $(tail -n +$((before + 1)) hand.log)"
  done
}
# GNOME's consent dialog as each version of its portal words it: the newest
# row at or below the installed xdg-desktop-portal-gnome's version gives the
# dialog's title, the switch that lets the pointer in, the buttons, and the
# monitors' controls (role|name), each of which is picked: ticked items of a
# list, or tiles to press (where Share stays insensitive until one is); last,
# the title of the screen cast's dialog, which has the same monitors and Share.
#   version|title|switch|share|cancel|monitor role|monitor name|screen cast title
gnome_consent_dialogs=(
  "48|Remote Desktop|Allow Remote Interaction|Share|Cancel|toggle button|MetaVendor|Share Screen"
  "43|Remote desktop|Allow remote interaction|_Share Share|_Cancel Cancel|list item|MetaVendor|Screen Share"
)
read_gnome_consent_dialog() {
  local installed row version
  installed=$(dpkg-query -W -f '${Version}' xdg-desktop-portal-gnome 2>/dev/null | cut -d. -f1)
  for row in "${gnome_consent_dialogs[@]}"; do
    version=${row%%|*}
    [ "${installed:-0}" -ge "$version" ] || continue
    IFS='|' read -r _ consent_title consent_switch consent_share consent_cancel consent_monitor_role \
      consent_monitor screen_cast_title <<<"$row"
    return 0
  done
  skip "no consent dialog known for xdg-desktop-portal-gnome $installed"
}
# As a person gives it: every screen picked, the pointer switched on, Share.
# Through libei no screen is cast, and the dialog lists none.
give_consent_on_gnome() {
  answer "wait-window 20 $consent_title"
  portal_through_libei || answer "check $consent_monitor_role|$consent_monitor"
  answer "check switch|$consent_switch" "click button|$consent_share"
}
# GNOME's consent to a screen cast (Posiscope's reading of the pointer): its
# screens picked, Share.
give_screen_cast_consent_on_gnome() {
  answer "wait-window 20 $screen_cast_title" "check $consent_monitor_role|$consent_monitor" \
    "click button|$consent_share"
}
# As a person refuses it: Cancel, and the dialog is gone.
refuse_consent_on_gnome() {
  answer "wait-window 20 $consent_title" "click button|$consent_cancel" "wait-gone 5"
}
