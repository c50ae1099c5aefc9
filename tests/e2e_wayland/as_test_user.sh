#!/usr/bin/env bash
# Runs a Wayland story as an ordinary user (compositors refuse root), with
# an XDG_RUNTIME_DIR of its own (mode 0700, also its home, so nothing of the
# desktop's state is left anywhere else) and a session bus of its own.
# Everything the story starts, the services the bus started included, is
# stopped with it. Exit status 77: the story cannot run on this machine.
#   bash as_test_user.sh STORY PROGRAM... [STORY ARGUMENT...]
set -euo pipefail
user=clickloom-test
story=$1
shift

if [ "$(id -u)" -eq 0 ]; then
  id "$user" >/dev/null 2>&1 || useradd --create-home "$user" || {
    echo "SKIP: no user $user to run the compositor as" >&2
    exit 77
  }
  run_as=(runuser -u "$user" --)
else
  user=$(id -un)
  run_as=()
fi
runtime=$(mktemp -d /tmp/clickloom-e2e-wayland.XXXXXX)
chmod 0700 "$runtime"
[ "$(id -u)" -eq 0 ] && chown "$user:" "$runtime"
trap 'rm -rf "$runtime"' EXIT
# The story reads its programs from a folder the user may read, whoever
# owns the build tree.
mkdir "$runtime/bin"
here=$(dirname "${BASH_SOURCE[0]}")
cp "$story" "$here/story_lib.sh" "$here/session_processes.sh" "$here/posiscope_labels.sh" "$here/../support/layout.sh" "$here/../support/layout.txt" \
  "$here/../support/bare_session_bus.conf" \
  "$runtime/bin/"
# Programs are copied there; any other argument goes to the story.
story_arguments=()
for argument in "$@"; do
  if [ -x "$argument" ]; then cp "$argument" "$runtime/bin/"; else story_arguments+=("$argument"); fi
done
[ "$(id -u)" -eq 0 ] && chown -R "$user:" "$runtime/bin"

# As root, in a process namespace of its own (with its own /proc, where the
# portal looks its callers up): nothing it starts outlives it.
isolate=()
[ "$(id -u)" -eq 0 ] && unshare --pid --fork --kill-child --mount-proc true 2>/dev/null &&
  isolate=(unshare --pid --fork --kill-child --mount-proc)
status=0
"${isolate[@]}" "${run_as[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" \
  XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
  dbus-run-session -- bash "$runtime/bin/$(basename "$story")" "$runtime" "${story_arguments[@]}" ||
  status=$?
exit "$status"
