#!/usr/bin/env bash
# Adding a player with the real programs: the player menu, the maintenance
# screen with an automatically chosen number, the hand-back to ZOV, and the new
# player in the state file that ZOV received.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
"$E2E_BIN/poolstate" new "$F" >/dev/null || e2e_fail "poolstate new failed"

e2e_start "$E2E_BIN/poolsheets" "$F"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys -l 1
e2e_wait "Enter PLAYER #"

# Enter alone: the lowest free number, shown with a leading blank.
e2e_keys Enter
e2e_wait "      PLAYER #  1"
e2e_wait "F10=CONTINUE"
e2e_keys -l Mary
e2e_keys Enter
e2e_keys -l k
e2e_keys Enter
e2e_keys -l Jones
e2e_keys F10
e2e_wait "F9=NAME LOOKUP"

# ESC at the number prompt, then at the menu: the state goes back to ZOV.
e2e_keys Escape
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys Escape
e2e_wait "Print Player Pick Sheets"

shown=$("$E2E_BIN/poolstate" show "$F") || e2e_fail "poolstate show failed"
grep -q "Players (1 active)" <<<"$shown" || e2e_fail "expected one active player; got: $(grep -A3 '^Players' <<<"$shown")"
grep -qE "^ +1  Mary K Jones " <<<"$shown" || e2e_fail "player 1 is not Mary K Jones: $(grep -A3 '^Players' <<<"$shown")"
echo "PASS players_add"
