# States that poolsheets refuses before it touches the terminal: one line on
# standard error, the right exit status, nothing drawn, the file untouched.
source "$(dirname "$0")/lib.sh" "$1"

# Runs poolsheets with no terminal; sets status, out and err.
run_refused() {
  set +e
  "$E2E_BIN/poolsheets" "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  status=$?
  set -e
  out=$(cat "$E2E_TMP/out")
  err=$(cat "$E2E_TMP/err")
}

# Exactly one line on standard error that names the file, nothing on standard output.
expect_one_line_naming() {
  local file=$1 what=$2
  [ -z "$out" ] || e2e_fail "$what: standard output not empty: $out"
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || e2e_fail "$what: not one line on standard error: $err"
  grep -qF -- "$file" "$E2E_TMP/err" || e2e_fail "$what: the message does not name $file: $err"
}

set -e

# Not set up: stateReady 0.
not_ready="$E2E_TMP/not-ready.state"
e2e_new_state "$not_ready"
"$E2E_BIN/poolstate" set "$not_ready" stateReady=0 >/dev/null
cp "$not_ready" "$E2E_TMP/copy"
run_refused "$not_ready"
e2e_expect_eq "$status" 3 "exit status for a state not set up"
expect_one_line_naming "$not_ready" "state not set up"
cmp "$not_ready" "$E2E_TMP/copy" || e2e_fail "a state not set up was written"

# Cut short.
good="$E2E_TMP/good.state"
e2e_new_state "$good"
short="$E2E_TMP/short.state"
head -c 100 "$good" >"$short"
cp "$short" "$E2E_TMP/copy"
run_refused "$short"
e2e_expect_eq "$status" 2 "exit status for a file cut short"
expect_one_line_naming "$short" "file cut short"
grep -q "byte" "$E2E_TMP/err" || e2e_fail "the message does not give the byte offset: $err"
cmp "$short" "$E2E_TMP/copy" || e2e_fail "a file cut short was changed"

# Not a state file at all.
foreign="$E2E_TMP/foreign.state"
printf 'This is a letter to the pool, not its state.\n' >"$foreign"
cp "$foreign" "$E2E_TMP/copy"
run_refused "$foreign"
e2e_expect_eq "$status" 2 "exit status for a foreign file"
expect_one_line_naming "$foreign" "foreign file"
cmp "$foreign" "$E2E_TMP/copy" || e2e_fail "a foreign file was changed"

# Missing.
run_refused "$E2E_TMP/missing.state"
e2e_expect_eq "$status" 2 "exit status for a missing file"
expect_one_line_naming "$E2E_TMP/missing.state" "missing file"
[ ! -e "$E2E_TMP/missing.state" ] || e2e_fail "a missing state file was created"

# A file another program holds, whatever name reaches it: the lock file's
# own, a symbolic link, a second (hard) link. The refusal names the holder,
# and the hand-over from ZOV to poolsheets keeps the file held. (A save puts
# a new file under the name: a hard link made before it keeps the old one.)
held="$E2E_TMP/held.state"
e2e_new_state "$held"
ln "$held" "$E2E_TMP/hard.state"
ln -s held.state "$E2E_TMP/symbolic.state"
e2e_start "$E2E_BIN/ZOV" "$held"
e2e_wait "OFFICE FOOTBALL POOL"
zov=$(e2e_program_pid ZOV)
for name in "$held" "$E2E_TMP/symbolic.state" "$E2E_TMP/hard.state"; do
  set +e
  "$E2E_BIN/poolstate" set "$name" cv.2=4 >/dev/null 2>"$E2E_TMP/err"
  status=$?
  set -e
  e2e_expect_eq "$status" 2 "poolstate's exit status on $name held by ZOV"
  e2e_expect_eq "$(cat "$E2E_TMP/err")" "poolstate: $name: in use by ZOV (process $zov)" "the refusal of $name"
done
e2e_keys 1
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
ln "$held" "$E2E_TMP/hard-after.state"
run_refused "$E2E_TMP/hard-after.state"
e2e_expect_eq "$status" 2 "exit status for a file held through another name"
e2e_expect_eq "$err" "poolsheets: $E2E_TMP/hard-after.state: in use by poolsheets (process $zov)" \
  "the refusal after the hand-over"
e2e_keys Escape
e2e_wait "OFFICE FOOTBALL POOL"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "ZOV's exit status"
"$E2E_BIN/poolstate" set "$E2E_TMP/hard-after.state" cv.2=4 >/dev/null || e2e_fail "the file is still held after ZOV ended"

# The command line.
run_refused
e2e_expect_eq "$status" 2 "exit status without a file"
run_refused --help
e2e_expect_eq "$status" 0 "exit status of --help"
grep -q "usage: poolsheets STATEFILE" "$E2E_TMP/out" || e2e_fail "--help shows no usage"
run_refused --version
e2e_expect_eq "$status" 0 "exit status of --version"
echo "ok"
