#!/usr/bin/env bash
# Every ending with a status other than 0 says why in one line on standard
# error, with control bytes escaped; a refused state file gets nothing new
# beside it.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"
set -e

err="$E2E_TMP/err"

# The reason shown with every failure from here on.
e2e_fail() { echo "FAIL: $*" >&2; echo "--- standard error:" >&2; cat -v "$err" >&2 2>/dev/null; echo "--- screen:" >&2; e2e_capture >&2 || true; exit 1; }

# One line on standard error holding the text, and no raw control byte.
expect_reason() {
  local what=$1 text=$2
  [ "$(wc -l <"$err")" -eq 1 ] || e2e_fail "$what: not one line on standard error: $(cat -v "$err")"
  grep -qF -- "$text" "$err" || e2e_fail "$what: expected '$text' in: $(cat -v "$err")"
  if LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$err"); then e2e_fail "$what: a raw control byte: $(cat -v "$err")"; fi
}

# A path with a terminal command in it.
odd=$'x\e]0;T\a.state'
set +e
"$E2E_BIN/poolsheets" "$E2E_TMP/$odd" </dev/null >/dev/null 2>"$err"
status=$?
"$E2E_BIN/ZOV" "$E2E_TMP/$odd" </dev/null >/dev/null 2>"$E2E_TMP/zov-err"
zov_status=$?
set -e
e2e_expect_eq "$status" 2 "exit status for a missing file with control bytes in its name"
expect_reason "poolsheets, a path with control bytes" 'x\e]0;T\x07.state'
e2e_expect_eq "$zov_status" 2 "ZOV's exit status for the same"
cp "$E2E_TMP/zov-err" "$err"
expect_reason "ZOV, a path with control bytes" 'x\e]0;T\x07.state'

# Files refused for what is in them: no lock file appears beside them.
good="$E2E_TMP/good.state"
e2e_new_state "$good"
refused="$E2E_TMP/refused"
mkdir "$refused"
: >"$refused/empty.state"
head -c 300 "$good" >"$refused/short.state"
{ printf 'POOLSTAT\002\000'; tail -c +11 "$good"; } >"$refused/version2.state"
cp "$good" "$refused/not-ready.state"
"$E2E_BIN/poolstate" set "$refused/not-ready.state" stateReady=0
rm -f "$refused"/*.lock
for program in poolsheets ZOV; do
  for file in empty short version2 not-ready; do
    set +e
    "$E2E_BIN/$program" "$refused/$file.state" </dev/null >/dev/null 2>"$err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || [ "$status" -eq 3 ] || e2e_fail "$program, $file: exit status $status"
    expect_reason "$program, $file" "$refused/$file.state"
  done
done
left=$(cd "$refused" && ls -A | tr '\n' ' ')
e2e_expect_eq "$left" "empty.state not-ready.state short.state version2.state " "files beside refused state files"

# Endings while running: the user pressed the key that ends, and standard
# error keeps what the screen said.
state="$E2E_TMP/pool.state"
partial="$E2E_TMP/partial.sh"
printf '#!/bin/sh\nhead -c 100 > "$1"\nexit 0\n' >"$partial"
chmod +x "$partial"
while IFS='|' read -r -u 3 what destination text; do
  e2e_new_state "$state" --force
  e2e_start "POOL_LPT1='|$destination' $E2E_BIN/poolsheets $state 2>$err"
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  e2e_keys 2
  e2e_wait "PLAYER LIST SEQUENCE:"
  e2e_keys 1 Enter
  # The trap's message waits for a key unless the Enter above reached it.
  for ((i = 0; i < 200; i++)); do
    e2e_capture | grep -q '^\[exit' && break
    e2e_capture | grep -qF "PRESS ANY KEY TO END" && e2e_keys Enter
    sleep 0.05
  done
  e2e_expect_eq "$(e2e_exit_status)" 1 "$what: exit status"
  expect_reason "$what" "$text"
  e2e_stop
done 3<<EOF2
a spooler that fails|false|poolsheets: error 57 (Device I/O error) on LPT1: false: exit status 1
a spooler that cannot start|no-such-spooler -d pool|poolsheets: error 57 (Device I/O error) on LPT1: cannot start no-such-spooler
a spooler that takes part of the report|$partial $E2E_TMP/out|bytes not taken (exit status 0)
EOF2

# Hand-back to a ZOV that is not there: the missing-file screen, then the end.
e2e_new_state "$state" --force
"$E2E_BIN/poolstate" set "$state" programPath="$E2E_TMP/nowhere/"
e2e_start "$E2E_BIN/poolsheets $state 2>$err"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys Escape
e2e_wait "PRESS ANY KEY TO END"
e2e_keys Enter
e2e_expect_eq "$(e2e_exit_status)" 1 "a missing ZOV: exit status"
expect_reason "a missing ZOV" "poolsheets: error 53 (File not found) on $E2E_TMP/nowhere/ZOV: No such file or directory"
e2e_stop
echo "ok"
