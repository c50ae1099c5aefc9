#!/usr/bin/env bash
# About opens one About box however often it is pressed, and it closes as a
# message box does; while an input box is open, the About box takes no
# clicks.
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

# Every way out of a message box closes it as OK does: OK clicked, Enter,
# Esc, Alt+F4 and the close box that the window manager draws.
# shellcheck disable=SC2317 # called through $way
close_box() { wmctrl -c "About Clickloom"; }
for way in press_about_ok "xdotool key Return" "xdotool key Escape" "xdotool key alt+F4" close_box; do
  press_about
  wait_window "About Clickloom" >/dev/null
  sleep 0.3
  $way
  window_gone "About Clickloom" 5 || fail "$way left the About box open"
done
echo "about and modal: one About box, closed by OK, Enter, Esc, Alt+F4 and the close box, shut off while the input box was open"
