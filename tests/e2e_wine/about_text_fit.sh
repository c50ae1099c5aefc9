#!/usr/bin/env bash
# The About box's texts fit their labels at 96, 120 and 144 dpi.
source "$(dirname "$0")/e2e_lib.sh" "$1"

for each in 96 120 144; do
  set_dpi "$each"
  wine "$bin_dir/about_text_fit.exe" </dev/null 2>>"$work/wine.log" | tr -d '\r' ||
    fail "a text of the About box does not fit at $each dpi"
done
echo "about text fit: every label's text fits at 96, 120 and 144 dpi"
