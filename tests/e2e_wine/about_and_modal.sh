#!/usr/bin/env bash
# About opens one About box however often it is pressed, and only its OK
# closes it, clicked or with Enter; while an input box is open, the About
# box takes no clicks.
source "$(dirname "$0")/e2e_lib.sh" "$1"

# shellcheck disable=SC2046 # the place is four numbers
press_about_ok() { click_in "About Clickloom" $(layout_place frmAbout Command1); }
about_boxes() { xdotool search --onlyvisible --name '^About Clickloom$' 2>/dev/null | wc -l; }

start_clickloom
press_about
wait_window "About Clickloom" >/dev/null
press_about
sleep 0.5
[ "$(about_boxes)" -eq 1 ] || fail "$(about_boxes) About boxes after About twice"

press_start_loop
wait_window "Enter Times To Loop" >/dev/null
press_about_ok
sleep 0.5
[ "$(about_boxes)" -eq 1 ] || fail "the About box took a click while the input box was open"
xdotool key Escape
window_gone "Enter Times To Loop" 5 || fail "Escape left the input box open"

# The close box that the window manager draws does not close it; OK does.
wmctrl -c "About Clickloom"
sleep 0.5
[ "$(about_boxes)" -eq 1 ] || fail "the About box closed through the window manager"
press_about_ok
window_gone "About Clickloom" 5 || fail "OK left the About box open"
press_about
wait_window "About Clickloom" >/dev/null
sleep 0.3
xdotool key Return
window_gone "About Clickloom" 5 || fail "Enter left the About box open"
echo "about and modal: one About box, closed by OK and by Enter, shut off while the input box was open"
