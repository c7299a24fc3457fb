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
echo "ok"
