#!/usr/bin/env bash
# How the stories read Posiscope (sourced): the digits, minus signs and
# question marks of its x and y labels in a picture of its window, one a line.
#   posiscope_picture_reads PICTURE FOLDER   (FOLDER takes the cut-out labels)
posiscope_picture_reads() {
  local label
  for label in 65x17+48+32 65x17+48+56; do  # lblXpos, lblYpos in pixels of the client area
    # Enlarged, and black on white: an inactive window draws its text in grey.
    convert "$1" -crop "$label" +repage -colorspace Gray -resize 400% -threshold 85% \
      -bordercolor white -border 20 "$2/label.png"
    tesseract "$2/label.png" stdout --psm 7 -c tessedit_char_whitelist=-0123456789? \
      2>/dev/null | tr -cd -- '-0123456789?'
    echo
  done
}
