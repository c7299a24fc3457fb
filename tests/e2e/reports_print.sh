#!/usr/bin/env bash
# The player list printed by the real program twice: once into the report
# file of the sample pool, once to LPT1: (a plain file here). Both must hold
# the same bytes, printer strings included.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
REPORT="$E2E_TMP/reports/PLYRLST.RPT"
PRINTER="$E2E_TMP/lpt1.out"
"$E2E_BIN/poolstate" new "$F" --sample >/dev/null || e2e_fail "poolstate new failed"

# Prints the list in name order, then hands back to ZOV and leaves it, so the
# state file is free for the next step.
print_player_list() {
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  e2e_keys -l 2
  e2e_wait "PLAYER LIST SEQUENCE:"
  e2e_keys -l 1
  e2e_wait_gone "PLAYER LIST SEQUENCE:"
  e2e_wait "F7=Set Print Options"
  e2e_keys Escape
  e2e_wait "Print Player Pick Sheets"
  e2e_keys Escape
  e2e_wait "[exit 0]"
  e2e_stop
}

e2e_start "$E2E_BIN/poolsheets" "$F"
print_player_list
[[ -s "$REPORT" ]] || e2e_fail "no report file $REPORT"
[[ ! -e "$PRINTER" ]] || e2e_fail "the printer was written while reports go to files"
grep -q "P L A Y E R   L I S T" "$REPORT" || e2e_fail "the report file holds no player list"

"$E2E_BIN/poolstate" set "$F" cv.44=0 >/dev/null || e2e_fail "poolstate set failed"
cp "$REPORT" "$E2E_TMP/first.rpt"
e2e_start "POOL_LPT1=$PRINTER" "$E2E_BIN/poolsheets" "$F"
print_player_list
[[ -s "$PRINTER" ]] || e2e_fail "nothing reached LPT1: ($PRINTER)"
cmp "$E2E_TMP/first.rpt" "$REPORT" || e2e_fail "the report file changed while printing to LPT1:"
cmp "$E2E_TMP/first.rpt" "$PRINTER" || e2e_fail "the printer received other bytes than the report file"
echo "PASS reports_print"
