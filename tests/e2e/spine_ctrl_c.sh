# Ctrl+C at a key wait ends poolsheets as SIGINT does: the state written, the
# terminal given back, exit status 130 — at a menu, at the message of a
# printer that never takes a byte, where every other key only tries again,
# and while a CUPS server that says nothing keeps the program waiting.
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

# A CUPS server that takes the connection and never answers: the wait is on
# row 25, ESC gives the report up, Ctrl+C ends at once, not after 30 s.
socket="$E2E_TMP/cups.sock"
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
time.sleep(120)' "$socket" &
silent=$!
for ((i = 0; i < 100; i++)); do [ -S "$socket" ] && break; sleep 0.05; done
e2e_start CUPS_SERVER="$socket" POOL_LPT1=cups:Office "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys 2 Enter
e2e_wait " PRINTER NEEDS ATTENTION"
e2e_capture | grep -q "PRESS ANY KEY" && e2e_fail "the wait ran out before it was shown"
e2e_keys Escape
e2e_wait "F7=Set Print Options"
e2e_wait_gone "PRINTER NEEDS ATTENTION"
e2e_keys 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys 1 Enter
e2e_wait " PRINTER NEEDS ATTENTION"
e2e_keys C-c
e2e_expect_eq "$(e2e_exit_status 5)" 130 "exit status after Ctrl+C while the CUPS server says nothing"
"$E2E_BIN/poolstate" show "$state" | grep -q "listSequence  *1$" ||
  e2e_fail "the list order chosen before Ctrl+C was not written"
kill "$silent" 2>/dev/null || true
e2e_stop
echo "ok"
