# Ctrl+C at a key wait ends poolsheets as SIGINT does: the state written, the
# terminal given back, exit status 130 — at a menu, and at the message of a
# printer that never takes a byte, where every other key only tries again.
source "$(dirname "$0")/lib.sh" "$1"

state="$E2E_TMP/pool.state"
e2e_new_state "$state"

e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys C-c
e2e_expect_eq "$(e2e_exit_status)" 130 "exit status after Ctrl+C at the menu"
e2e_capture | grep -q "MAINTAIN PLAYER" && e2e_fail "the menu is still on the screen after Ctrl+C"
e2e_stop

e2e_start POOL_LPT1=/dev/full "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys 3 Enter
e2e_wait "PRESS ANY KEY TO CONTINUE"
e2e_keys Enter
e2e_wait "PRESS ANY KEY TO CONTINUE"
e2e_keys C-c
e2e_expect_eq "$(e2e_exit_status)" 130 "exit status after Ctrl+C at the printer's message"
e2e_capture | grep -q "PRESS ANY KEY" && e2e_fail "the message is still on the screen after Ctrl+C"
"$E2E_BIN/poolstate" show "$state" | grep -q "listSequence  *3$" ||
  e2e_fail "the list order chosen before Ctrl+C was not written"
e2e_stop
echo "ok"
