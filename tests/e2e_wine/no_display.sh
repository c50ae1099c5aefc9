#!/usr/bin/env bash
# Wine without a display (no DISPLAY, no WAYLAND_DISPLAY, so its desktop
# shows nowhere): --check says so and ends with 4, and --play clicks nothing
# and ends with 4 at once, with the reason on standard error.
source "$(dirname "$0")/e2e_lib.sh" "$1"
exe="$bin_dir/clickloom.exe"

leave_prefix() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  # shellcheck source=/dev/null
  source "$CLICKLOOM_WINE_DIR/environment"  # what finish cleans up is the fixture's again
}
trap 'leave_prefix; finish' EXIT
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$work/prefix"
bash "$(dirname "$0")/wine_fixture" prefix "$work"

status=0
report=$(wine "$exe" --check </dev/null 2>/dev/null | tr -d '\r') || status=$?
[ "$status" -eq 4 ] || fail "--check ended with $status, not 4: $report"
grep -qx "session: Wine, without a display" <<<"$report" || fail "--check printed: $report"
grep -qx "stop: Esc from Windows programs only; elsewhere clickloom --stop" <<<"$report" ||
  fail "--check printed: $report"

list="$work/list.cla"
printf '%s' $'"< Left Click > at (700,500)"\r\n"-"\r\n"10-0700-0500-000"\r\n' >"$list"
status=0
errors=$(timeout 30 wine "$exe" --play 1 "$(windows_path "$list")" </dev/null 2>&1 >/dev/null) ||
  status=$?
[ "$status" -eq 4 ] || fail "--play ended with $status, not 4: $errors"
grep -q "no program can receive the clicks" <<<"$errors" || fail "--play printed: $errors"
echo "no display: --check and --play end with 4 and say why"
