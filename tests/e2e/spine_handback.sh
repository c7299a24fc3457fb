# The round trip with the suite's main program: poolsheets starts on a state,
# ESC hands it back to ZOV, ZOV starts it again in either mode, and the
# pool's data arrives back untouched.
source "$(dirname "$0")/lib.sh" "$1"

state="$E2E_TMP/pool.state"
e2e_new_state "$state"
cp "$state" "$E2E_TMP/original.state"

e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_wait "F7=Set Print Options"
e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_wait " 2 - Print Player Pick Sheets"
e2e_wait "ESC=EXIT"

# ZOV's choice 2 starts poolsheets in pick-sheet mode.
e2e_keys 2
e2e_wait "PRINT PLAYER PICK SHEETS"
e2e_wait " 5 - Print Game Result Sheets"
e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "ZOV's exit status"
cp "$state" "$E2E_TMP/first.state"

# The field editor's request and key flags travel in the block too, so the
# file is compared element by element with the original ...
e2e_expect_eq "$(e2e_state_view "$state")" "$(e2e_state_view "$E2E_TMP/original.state")" "the pool's data after the round trip"

# ... and byte for byte with the same round trip made again from the start.
e2e_stop
cp "$E2E_TMP/original.state" "$state"
e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_keys 2
e2e_wait "PRINT PLAYER PICK SHEETS"
e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "ZOV's exit status"
cmp "$state" "$E2E_TMP/first.state" || e2e_fail "a second identical round trip changed the file"

# Once the editor's request is the menu's own, starting on the handed-back file
# and leaving at once gives the suite back exactly the bytes it handed over.
e2e_stop
cp "$state" "$E2E_TMP/before.state"
e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "PRINT PLAYER PICK SHEETS"
e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "ZOV's exit status"
cmp "$state" "$E2E_TMP/before.state" || e2e_fail "start and ESC changed the state file"
echo "ok"
