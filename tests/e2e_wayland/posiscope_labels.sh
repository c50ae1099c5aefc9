#!/usr/bin/env bash
# How the stories read numbers in pictures of the programs' windows
# (sourced), one a line: the digits, minus signs (and for Posiscope question
# marks) of Posiscope's x and y labels, or of Clickloom's X Pos and Y Pos.
#   posiscope_picture_reads PICTURE FOLDER   (FOLDER takes the cut-out labels)
#   clickloom_picture_boxes PICTURE FOLDER
posiscope_picture_reads() {
  # lblXpos, lblYpos in pixels of the client area; black on white from 85 %:
  # an inactive window draws its text in grey.
  picture_numbers "$1" "$2" 85% '-0123456789?' 65x17+48+32 65x17+48+56
}
# txtXpos and txtYpos inside their borders, in pixels of the window.
x_pos_box=69x15+74+34
y_pos_box=69x15+74+66
clickloom_picture_boxes() {
  picture_numbers "$1" "$2" 60% '-0123456789' "$x_pos_box" "$y_pos_box"
}
# picture_numbers PICTURE FOLDER THRESHOLD CHARACTERS BOX...: each BOX cut
# out, enlarged, made black on white at THRESHOLD and read.
picture_numbers() {
  local picture=$1 folder=$2 threshold=$3 characters=$4 box
  shift 4
  for box in "$@"; do
    convert "$picture" -crop "$box" +repage -colorspace Gray -resize 400% -threshold "$threshold" \
      -bordercolor white -border 20 "$folder/label.png"
    tesseract "$folder/label.png" stdout --psm 7 -c tessedit_char_whitelist="$characters" \
      2>/dev/null | tr -cd -- "$characters"
    echo
  done
}
