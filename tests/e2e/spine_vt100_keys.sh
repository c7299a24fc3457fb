#!/usr/bin/env bash
# A terminal whose description lacks the keys: under TERM=vt100 tmux still
# sends the xterm forms of F7 and F10. Both must work, so that the print
# options and the record screen can be left and a list printed. A name typed
# with an accented letter is stored, and printed, as its code page 437 byte.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
PRINTER="$E2E_TMP/lpt1.out"
e2e_new_state "$F"

e2e_start "POOL_LPT1=$PRINTER" env TERM=vt100 "$E2E_BIN/poolsheets" "$F"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys F7
e2e_wait "SET PRINT OPTIONS"
e2e_keys F10
e2e_wait_gone "SET PRINT OPTIONS"
e2e_wait "F7=Set Print Options"

e2e_keys -l 1
e2e_wait "Enter PLAYER #"
e2e_keys Enter
e2e_wait "F10=CONTINUE"
e2e_keys -l 'Renée'
e2e_keys Enter
e2e_keys -l k
e2e_keys Enter
e2e_keys -l 'Müller'
e2e_keys F10
e2e_wait "F9=NAME LOOKUP"
e2e_keys Escape
e2e_wait "F7=Set Print Options"

e2e_keys -l 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys -l 1
e2e_wait_gone "PLAYER LIST SEQUENCE:"
e2e_wait "F7=Set Print Options"
e2e_keys Escape
e2e_wait "Print Player Pick Sheets"
e2e_keys Escape
# vt100 has no alternate screen: ZOV's last screen stays around the line.
e2e_wait "[exit 0]"

# é is byte 0x82 and ü 0x81 in code page 437, in the state and on the paper.
grep -qa $'Ren\x82e' "$F" || e2e_fail "the state does not hold Ren\\x82e"
grep -qa $'M\x81ller' "$F" || e2e_fail "the state does not hold M\\x81ller"
grep -qa $'M\x81ller Ren\x82e K' "$PRINTER" || e2e_fail "the printed list does not hold the name: $(grep -a Ren "$PRINTER")"
echo "PASS spine_vt100_keys"
