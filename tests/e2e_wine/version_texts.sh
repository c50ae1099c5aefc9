#!/usr/bin/env bash
# Both program files carry their version texts: product name and file
# description "<Program> 1.0", file and product version "1.00", and the
# owner and copyright lines that Windows shows in the file's properties.
set -euo pipefail
bin_dir=$1
for program in Clickloom Posiscope; do
  file="$bin_dir/${program,,}.exe"
  texts=$(wrestool -x --raw --type=16 "$file" | strings -el)
  for pair in "ProductName $program 1.0" "FileDescription $program 1.0" "FileVersion 1.00" \
    "ProductVersion 1.00" "CompanyName the Clickloom authors" \
    "LegalCopyright Copyright (C) 2026 the Clickloom authors"; do
    name=${pair%% *}
    value=${pair#* }
    grep -A1 -x "$name" <<<"$texts" | tail -1 | grep -qx "$value" ||
      { echo "FAIL: $file: $name is not \"$value\"" >&2; exit 1; }
  done
  wrestool -l --type=14 "$file" | grep -q group_icon || { echo "FAIL: $file has no icon" >&2; exit 1; }
done
echo "version texts: both files carry them"
