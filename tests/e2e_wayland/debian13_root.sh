#!/usr/bin/env bash
# Makes the Debian 13 root that the Wayland stories also run in (with
# in_debian13.sh): debootstrap's minimal base of trixie, then the desktops
# and what the stories' helpers need, without recommended packages. Made
# once per build tree and kept: it is made again only when this file (its
# recipe) changes, and a lock keeps parallel runs from making it twice.
# The mirror is the first of this machine's apt sources that serves trixie.
# Where the root cannot be made (not root, no debootstrap, no mirror), it
# says why in ROOT.unavailable, where the stories read it, and ends with
# status 77 (skipped).
#   bash debian13_root.sh ROOT
set -euo pipefail
root=$1
readonly kSkipped=77
recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
packages=(
  # the desktops: GNOME's compositor, KDE's, sway, labwc, their portals and
  # the screen share's services
  mutter xdg-desktop-portal xdg-desktop-portal-gnome kwin-wayland kwin-common qt6-wayland
  xdg-desktop-portal-kde sway labwc xwayland pipewire wireplumber
  # the emulated-input library that the programs load where it is present
  libei1
  # the QML of KDE's consent dialog (org.kde.plasma.workspace.dialogs)
  plasma-workspace
  # the programs' libraries, the session and accessibility buses
  libgtk-3-0t64 libxtst6 dbus dbus-daemon at-spi2-core
  # the stories' helpers: keys and outputs on wlroots desktops, X11 windows
  # found and read, an X server beside a compositor
  wtype wlr-randr xdotool x11-utils imagemagick tesseract-ocr tesseract-ocr-eng xvfb
)
test_user=clickloom-test

unavailable() {
  echo "$*" >"$root.unavailable"
  echo "SKIPPED: $*" >&2
  exit "$kSkipped"
}

# The first apt source of this machine (one-line or deb822 style) that
# serves trixie's release file.
debian_mirror() {
  local uri
  for uri in $({
    grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?//' | cut -d' ' -f1
    grep -hE '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -E 's/^\s*URIs:\s*//' | tr ' ' '\n'
  } | grep -v security | awk '!seen[$0]++'); do
    timeout 30 /usr/lib/apt/apt-helper download-file "$uri/dists/trixie/Release" "$root.release" >/dev/null 2>&1 &&
      { rm -f "$root.release"; echo "$uri"; return 0; }
  done
  return 1
}

# A uid that this machine has no user of: the stories' processes are told
# apart from the host's by their owner.
free_uid() {
  local uid=58000
  while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done
  echo "$uid"
}

make_root() {
  local new=$root.new mirror
  [ "$(id -u)" -eq 0 ] || unavailable "making the Debian 13 root needs root"
  command -v debootstrap >/dev/null || unavailable "debootstrap is not installed (scripts/install-deps)"
  [ -e /usr/share/debootstrap/scripts/trixie ] || unavailable "this debootstrap does not know trixie"
  mirror=$(debian_mirror) || unavailable "no apt source of this machine serves Debian 13 (trixie)"
  rm -rf "$new"
  debootstrap --variant=minbase trixie "$new" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; echo "debootstrap failed" >&2; exit 1; }
  # No service starts while the packages are installed.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod 755 "$new/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$new/etc/resolv.conf" 2>/dev/null || true
  unshare --pid --mount --fork --kill-child bash -c '
    set -e
    mount -t proc proc "$1/proc"
    mount --rbind /dev "$1/dev"
    shift
    exec chroot "$0" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "
      apt-get update -qq && apt-get install -y -qq --no-install-recommends $* && apt-get clean"
  ' "$new" "$new" "${packages[@]}" >>"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; echo "installing Debian 13's packages failed" >&2; exit 1; }
  chroot "$new" dbus-uuidgen --ensure=/etc/machine-id
  chroot "$new" useradd --create-home --uid "$(free_uid)" "$test_user"
  echo "$recipe" >"$new/.recipe"
  rm -rf "$root"
  mv "$new" "$root"
}

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
[ "$(cat "$root/.recipe" 2>/dev/null)" = "$recipe" ] && exit 0
rm -f "$root.unavailable"
started=$(date +%s)
make_root
echo "the Debian 13 root made in $(($(date +%s) - started)) s: $(du -sh "$root" | cut -f1)"
