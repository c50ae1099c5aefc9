# shellcheck shell=bash
# The processes of one test session (sourced), found by the runtime folder
# they share (XDG_RUNTIME_DIR): what a story started and what its session
# buses started for it (the portals among them), which outlive the bus that
# started them and belong to no process tree of the story's.
#   session_pids USER RUNTIME [COMMAND]   only those whose command line matches COMMAND;
#                                         never the caller or its parent
session_pids() {
  local pid
  for pid in $(pgrep -u "$1" ${3:+-f "$3"}); do
    [ "$pid" -eq $$ ] || [ "$pid" -eq "$PPID" ] && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$2" &&
      echo "$pid"
  done
  return 0
}
