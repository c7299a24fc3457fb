# Signals and a closed terminal end poolsheets with the state written and a
# valid file, and the terminal given back.
source "$(dirname "$0")/lib.sh" "$1"

state="$E2E_TMP/pool.state"
e2e_new_state "$state"

for signal in TERM HUP INT; do
  e2e_start "$E2E_BIN/poolsheets" "$state"
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  kill -"$signal" "$(e2e_program_pid poolsheets)"
  status=$(e2e_exit_status)
  e2e_expect_eq "$status" $((128 + $(kill -l "$signal"))) "exit status after SIG$signal"
  "$E2E_BIN/poolstate" show "$state" >/dev/null || e2e_fail "the state file is not valid after SIG$signal"
  # The terminal was given back: the shell's line is on the normal screen.
  e2e_capture | grep -q "MAINTAIN PLAYER" && e2e_fail "the menu is still on the screen after SIG$signal"
  e2e_stop
done

# The terminal window closes under the program.
e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
pid=$(e2e_program_pid poolsheets)
e2e_stop
for ((i = 0; i < 200; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && e2e_fail "poolsheets still runs after its terminal closed"
"$E2E_BIN/poolstate" show "$state" >/dev/null || e2e_fail "the state file is not valid after the terminal closed"
# And the lock is gone with it.
"$E2E_BIN/poolstate" set "$state" cv.2=3 >/dev/null || e2e_fail "the state file is still locked"

# An unhandled error (a report file in a folder that does not exist) ends the
# program with status 1: the state as it stood is written, the terminal given
# back, then the standard report is shown.
failing="$E2E_TMP/failing.state"
e2e_new_state "$failing"
"$E2E_BIN/poolstate" set "$failing" cv.44=1 "text.15=$E2E_TMP/missing/" cv.30=1 >/dev/null
e2e_start "$E2E_BIN/poolsheets" "$failing"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys 3 Enter
e2e_expect_eq "$(e2e_exit_status)" 1 "exit status after an unhandled error"
e2e_capture | grep -qF "poolsheets: error 76 (Path not found) on " ||
  e2e_fail "no standard report after the unhandled error"
e2e_capture | grep -q "MAINTAIN PLAYER" && e2e_fail "the menu is still on the screen after the unhandled error"
"$E2E_BIN/poolstate" show "$failing" | grep -q "listSequence  *3$" ||
  e2e_fail "the list order chosen before the error was not written"
e2e_stop
echo "ok"
