#!/usr/bin/env bash
# Runs a story's command in the Debian 13 root that debian13_root.sh made,
# as the story runs on this machine, the programs of this machine's build
# included. Every ARGUMENT that names a file is copied into the root and
# replaced by its copy's path (this folder's and ../support's files keep
# their places beside each other). Everything runs in namespaces of its
# own, ended with it: a network of its own (XWayland's abstract sockets
# stay apart from this machine's X servers), processes of their own with a
# fresh /proc, and its own /tmp, /run, /dev/shm and /home (each story its
# own X displays, runtime folders and a new home, however many run at once
# in the root, and nothing of one run left for the next).
# Skipped (77), saying why, where the root was not made.
#   bash in_debian13.sh ROOT COMMAND [ARGUMENT...]
set -euo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tests=$(dirname "$here")
root=$1
shift

skip() {
  echo "SKIPPED: $*" >&2
  exit "$kSkipped"
}

# Inside the namespaces, as root: the root's private folders, the story's
# files in its /tmp, then the command in the root.
if [ "${1:-}" = --inside ]; then
  shift
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  for folder in tmp run dev/shm home; do mount -t tmpfs tmpfs "$root/$folder"; done
  chmod 1777 "$root/tmp" "$root/dev/shm"
  chroot "$root" install -d -m 700 -o clickloom-test -g clickloom-test /home/clickloom-test
  mkdir -m 1777 "$root/tmp/.X11-unix"
  story=/tmp/story
  mkdir -p "$root$story/tests" "$root$story/bin"
  cp -r "$here" "$tests/support" "$root$story/tests/"
  command=()
  for argument in "$@"; do
    if [[ -f "$argument" && "$(realpath "$argument")" == "$tests"/* ]]; then
      real=$(realpath "$argument")
      command+=("$story/tests/${real#"$tests"/}")
    elif [ -f "$argument" ]; then
      cp "$argument" "$root$story/bin/"
      command+=("$story/bin/$(basename "$argument")")
    else
      command+=("$argument")
    fi
  done
  chmod -R a+rX "$root$story"
  exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    "${command[@]}"
fi

[ "$(id -u)" -eq 0 ] || skip "the Debian 13 stories need root (their namespaces and chroot)"
recipe=$(sha256sum "$here/debian13_root.sh" | cut -d' ' -f1)
if [ "$(cat "$root/.recipe" 2>/dev/null)" != "$recipe" ]; then
  [ -s "$root.unavailable" ] && skip "no Debian 13 root: $(cat "$root.unavailable")"
  skip "no Debian 13 root at $root (its setup test makes it)"
fi
test_uid=$(chroot "$root" id -u clickloom-test)
! getent passwd "$test_uid" >/dev/null ||
  skip "this machine now has a user of the root's test uid $test_uid: make the root again"
exec unshare --net --pid --mount --fork --kill-child bash "${BASH_SOURCE[0]}" "$root" --inside "$@"
