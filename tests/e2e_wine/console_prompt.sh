#!/usr/bin/env bash
# Typed at a command prompt, clickloom runs clickloom.com, which waits for
# the command-line forms: each answer comes before the next prompt, and the
# prompt sees the status. The window alone gives the prompt back at once.
source "$(dirname "$0")/e2e_lib.sh" "$1"

# cmd reads its commands as typed, a line at a time.
typed() {
  for line in "$@" exit; do
    sleep 1
    printf '%s\r\n' "$line"
  done
}
# Into a file: the window, a Wine process of its own, keeps cmd's Unix
# output open, so a pipe would not end.
(cd "$bin_dir" &&
  typed "clickloom --version" "clickloom --bogus" "echo status %errorlevel%" "clickloom" \
    "echo after the window" | timeout 60 wine cmd >"$work/session.txt" 2>&1)
# What each command printed: the text between its prompt and the next.
answers=()
while IFS= read -r -d $'\x01' answer; do answers+=("$answer"); done < <(
  tr -d '\r' <"$work/session.txt" | sed "s/^.*\\\\bin>/\x01/")
answer() { tr '\n' ' ' <<<"${answers[$1]:-}" | sed 's/ *$//'; }
[ "$(answer 1)" = "Clickloom 1.0" ] || fail "--version printed \"$(answer 1)\" before the next prompt"
[[ "$(answer 2)" == "clickloom: unknown option '--bogus' Usage:"* ]] ||
  fail "--bogus printed \"$(answer 2)\" before the next prompt"
[ "$(answer 3)" = "status 2" ] || fail "the prompt saw \"$(answer 3)\", not status 2"
[ "$(answer 5)" = "after the window" ] || fail "after the window: \"$(answer 5)\""
wait_window Clickloom >/dev/null
echo "console prompt: the answers before the next prompt, the status seen, the window left running"
