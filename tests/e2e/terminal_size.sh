# A terminal smaller than 80x25 shows a notice instead of a clipped screen;
# enlarged again, the screen comes back as it was and keys work.
source "$(dirname "$0")/lib.sh" "$1"

state="$E2E_TMP/pool.state"
e2e_new_state "$state"

e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_wait "Please enlarge the terminal to 80 x 25"
e2e_wait_gone "MAINTAIN PLAYER RECORDS & LISTS"

e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_wait_gone "Please enlarge"
e2e_wait "F7=Set Print Options"
# The status line stays on row 25 of the larger terminal.
row25=$(e2e_capture | sed -n 25p)
case "$row25" in
  *"F7=Set Print Options"*"ESC=EXIT"*) ;;
  *) e2e_fail "row 25 is not the status line: '$row25'" ;;
esac

e2e_keys Escape
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "ZOV's exit status"
echo "ok"
