#!/usr/bin/env bash
# The pointing stories' desktop (sourced): headless sway (or labwc) with the
# primary output, one left of it at negative x, and one right of it that
# holds Clickloom's windows, out of the clicks' way; a native window on each
# of the first two, and Clickloom's main window running. The user's hand is
# a second Clickloom playing a list.
#   source pointing_fixture.sh CLICKLOOM WAYLAND_CLICK_RECORDER POSISCOPE [labwc]
#   hand CODE...           the hand plays one pass of these actions
#   press_in_window KEY... wtype's keys, typed into Clickloom's window
#   boxes_read             what X Pos and Y Pos show, a line each
source "$(dirname "${BASH_SOURCE[0]}")/compositor_fixture.sh"

compositor=${4:-sway}
needs "$compositor" Xwayland wtype tesseract xdotool
fixture_start_programs "$@"

# A third output, right of the primary one, for Clickloom's windows: on
# sway a window focused over a full-screen one ends its full screen.
if [ "$compositor" = labwc ]; then
  needs wlr-randr
  start_labwc 3 '<windowRule identifier="clickloom"><action name="MoveTo" x="1300" y="20"/></windowRule>'
  labwc_layout --output HEADLESS-3 --custom-mode 800x600 --pos 1280,0
  start_labwc_recorders
  # The hand's window opens on Clickloom's output, by the rule.
  focus_output() { :; }
  # labwc gives the focus to the X11 window that asks for it.
  focus_clickloom() { as_user xdotool windowactivate "$window"; sleep 0.3; }
else
  sway_outputs=3
  start_sway 'output HEADLESS-2 mode 640x480 position -640 200' \
    'output HEADLESS-3 mode 640x480 position 1280 0'
  start_sway_recorders
  # sway floats a window over the focused output's middle.
  focus_output() { swaymsg_as_user "focus output $1"; }
  focus_clickloom() { swaymsg_as_user '[title="^Clickloom"] focus'; }  # also while the caption counts
fi

# The hand: every click of a list, one after the other. Its own window
# floats over the primary output's middle, where no click goes.
hand() {  # hand CODE...
  write_list "$fixture_dir/hand.txt" "$@"
  focus_output HEADLESS-1
  clickloom_as_user --play 1 "$fixture_dir/hand.txt" 2> /dev/null || fail "the hand's --play ended with $?"
}

focus_output HEADLESS-3
as_user dbus-run-session -- "$clickloom" > /dev/null 2>&1 &
wait_for 10 as_user xdotool search --onlyvisible --name '^Clickloom$' > /dev/null ||
  fail "Clickloom's window never showed"
window=$(as_user xdotool search --onlyvisible --name '^Clickloom$' | tail -1)
eval "$(as_user xdotool getwindowgeometry --shell "$window")"
press_in_window() {  # press_in_window KEY...
  focus_clickloom
  as_user wtype -s 300 "$@"
}
# What X Pos and Y Pos show, read from a picture of the boxes.
boxes_read() {
  as_user import -window "$window" "$runtime_dir/clickloom.png"
  clickloom_picture_boxes "$runtime_dir/clickloom.png" "$fixture_dir"
}
