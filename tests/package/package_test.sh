#!/usr/bin/env bash
# The .deb of this build, as a user's system would take it: lintian finds no
# error; the menu entries, the AppStream file and the file type are valid;
# the icons have their theme sizes; the README is with the documentation; and
# the programs unpacked from it run an end-to-end story, Run Posiscope finding
# the installed viewer.
#   package_test.sh BUILD_DIR E2E_TESTS
set -euo pipefail
build_dir=$1
e2e_tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -B "$work/cpack" >"$work/cpack.log") || fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work"/cpack/clickloom_*.deb)
[ -f "$deb" ] || fail "cpack made no .deb"
lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian found errors"
dpkg-deb -f "$deb" Depends | grep -q 'libgtk-3-0' || fail "no library dependencies from dpkg-shlibdeps"
dpkg-deb -f "$deb" Depends | grep -q 'libwayland-client0' || fail "no dependency on the Wayland client library"
dpkg-deb -f "$deb" Depends | grep -q 'libpipewire-0.3-0' || fail "no dependency on the PipeWire client library"

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
desktop-file-validate "$share/applications/clickloom.desktop" "$share/applications/posiscope.desktop" ||
  fail "desktop-file-validate"
grep -qx 'Exec=clickloom %f' "$share/applications/clickloom.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-clickloom-action-list;' "$share/applications/clickloom.desktop" ||
  fail "MimeType line"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream.log" ||
  fail "appstreamcli: $(cat "$work/appstream.log")"

# The file type: a database made from the package alone gives *.cla its type.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime"
grep -q ':application/x-clickloom-action-list:\*\.cla$' "$work/mime/globs2" || fail "no *.cla type"

# The README that About names, where it names it.
zcat "$share/doc/clickloom/README.md.gz" | grep -q '^# Clickloom' || fail "no README in the documentation"

for program in clickloom posiscope; do
  for size in 16 32 48 64 128; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$program.png"
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file "$icon")"
  done
done

CLICKLOOM_PROGRAM_DIR="$root/usr/bin" "$e2e_tests" \
  --gtest_filter='ViewerTest.RunPosiscopeStartsAViewerThatOutlivesExit:CommandLineTest.PlayClicksEveryPassThenEndsWithSuccess' ||
  fail "the installed programs' story"
echo "package: $(basename "$deb") checked and run from its files"
