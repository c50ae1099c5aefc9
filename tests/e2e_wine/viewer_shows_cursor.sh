#!/usr/bin/env bash
# The viewer, started on its own, shows where the cursor is as it moves:
# its labels read back from the screen by OCR.
source "$(dirname "$0")/e2e_lib.sh" "$1"

# read_viewer: the labels of the viewer's window as one line of text
# ("X-321 Y-654"), enlarged and made black and white first for the OCR.
read_viewer() {
  import -window "$(wait_window Posiscope)" "$work/viewer.png"
  # ImageMagick's own convert: another of that name may come first on the PATH.
  /usr/bin/convert "$work/viewer.png" -resize 600% -colorspace Gray -threshold 60% \
    "$work/viewer-large.png"
  tesseract "$work/viewer-large.png" - --psm 6 -c tessedit_char_whitelist=0123456789XY- \
    2>/dev/null | tr -s '\n' ' '
}

start posiscope
wait_window Posiscope >/dev/null
for point in "321 654" "1050 87" "0 0"; do
  read -r x y <<<"$point"
  xdotool mousemove "$x" "$y"
  sleep 0.3
  text=$(read_viewer)
  [[ " $text " == *" X-$x Y-$y "* ]] || fail "with the cursor at ($x, $y) the viewer reads: $text"
done
echo "viewer shows the cursor: (321, 654), (1050, 87) and (0, 0) read back"
