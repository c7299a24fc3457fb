#!/usr/bin/env bash
# ESC typed as pick sheets print into a report file cancels them at the next
# sheet: a whole run of the sample pool, then one with ESC behind the N.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
REPORT="$E2E_TMP/reports/PKSHT1.RPT"
"$E2E_BIN/poolstate" new "$F" --sample >/dev/null || e2e_fail "poolstate new failed"
"$E2E_BIN/poolstate" set "$F" runMode=2 >/dev/null || e2e_fail "poolstate set failed"

# Half-page sheets with stub for every player and week, generic, one copy.
print_all_sheets() {
  e2e_wait "PRINT PLAYER PICK SHEETS"
  e2e_wait "Option"
  e2e_keys -l 1
  e2e_wait "Generic Pick Sheets"
  e2e_keys Enter
  e2e_keys Enter
  e2e_keys F10
  e2e_wait "Print TEST LINE for Paper alignment"
  e2e_keys "${@:-N}"
}

e2e_start "$E2E_BIN/poolsheets" "$F"
print_all_sheets
e2e_wait "F10=CONTINUE" 60
full=$(stat -c %s "$REPORT")
e2e_keys Escape
e2e_wait "Half Page With Stub"
e2e_keys Escape
e2e_wait "Print Player Pick Sheets"
e2e_keys Escape
e2e_wait "[exit 0]"
e2e_stop

# ESC right behind the N: it waits in the input as the first sheet prints.
e2e_start "$E2E_BIN/poolsheets" "$F"
print_all_sheets N Escape
e2e_wait "F10=CONTINUE" 60
taken=$(stat -c %s "$REPORT")
(( full > 8 * 65536 )) || e2e_fail "the whole run is only $full bytes: too short to cancel"
(( taken < 65536 )) || e2e_fail "$taken of $full bytes were printed after ESC"
e2e_stop
echo "ok"
