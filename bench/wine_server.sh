#!/usr/bin/env bash
# Sourced by the Wine benchmarks' scripts.
# The process id of the Wine server that serves WINEPREFIX, if one does:
# other sessions on the machine run servers of their own, a `wineserver -w`
# waiting on this one is a wineserver process too (younger than the server),
# and a server on its way out has closed its socket already.
wine_server_of_prefix() {
  local pid
  for pid in $(ps -u "$(id -u)" -o pid=,comm= --sort=start_time | awk '$2 ~ /^wineserver/ {print $1}'); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      [ -S "$(readlink "/proc/$pid/cwd")/socket" ]; then
      echo "$pid"
      return
    fi
  done
}
