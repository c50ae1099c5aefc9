#!/usr/bin/env bash
# The keyboard alone: the focus is in the X box when the window opens, Tab
# walks the layout's tab order, the drop-down picks with the arrow keys, and
# Space presses the focused button.
source "$(dirname "$0")/e2e_lib.sh" "$1"

start_recorder
start_clickloom
# The recorder opened first: the main window is the active one, its focus
# where the window put it.
xdotool key End BackSpace
xdotool type --delay 30 700
xdotool key Tab BackSpace
xdotool type --delay 30 500
xdotool key Tab Down Tab space  # "< Left Click >", then Add Action
sleep 0.3
xdotool key Tab Tab space  # past the action list to Start Loop
answer_input_box "Enter Times To Loop" 1
wait_clicks 2 10
[ "$(clicks | cut -d' ' -f1-3)" = $'left-down 700 500\nleft-up 700 500' ] ||
  fail "clicks: $(clicks)"
echo "keyboard: typed, tabbed, picked and pressed without the mouse"
