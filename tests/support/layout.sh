# The windows' layout tables for shell tests and scripts, read from
# layout.txt beside this file.
#   source tests/support/layout.sh
layout_table="$(dirname "${BASH_SOURCE[0]}")/layout.txt"

# layout_place WINDOW CONTROL: prints "left top width height" in twips: a
# control's place on its window's client area (its containers' offsets
# added), or for the window itself its client area on the screen.
layout_place() {
  awk -v window="$1" -v control="$2" '
    !/^#/ && NF == 7 && $1 == window {
      container[$2] = $3; left[$2] = $4; top[$2] = $5; width[$2] = $6; height[$2] = $7
    }
    END {
      if (!(control in left)) {
        print "layout.txt: no " control " in " window > "/dev/stderr"
        exit 1
      }
      x = left[control]; y = top[control]
      if (control != window) {
        for (c = container[control]; c != window && c in left; c = container[c]) {
          x += left[c]; y += top[c]
        }
      }
      print x, y, width[control], height[control]
    }' "$layout_table"
}
