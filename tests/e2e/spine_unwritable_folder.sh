#!/usr/bin/env bash
# A state file whose folder takes no new files (the save's temporary file
# cannot be made): each accepted change says so with the reason, ESC at the
# menu shows the reason and comes back to the menu, and a second ESC in a row
# ends the program with the state in an emergency copy in $HOME, named on
# standard error. The state file itself is left as it was. ZOV's ESC, which
# ends it, keeps the same rule.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

# Permissions do not stop root: as root the program runs as nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv is missing"; exit 0; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$E2E_TMP"
fi

dir="$E2E_TMP/pool"
home="$E2E_TMP/home"
mkdir -p "$dir" "$home"
F="$dir/pool.state"
e2e_new_state "$F"
# The lock file is there from earlier starts; the folder is then made read-only.
touch "$F.lock"
chmod 666 "$F" "$F.lock"
chmod 777 "$home"
cp "$F" "$E2E_TMP/original.state"
chmod 555 "$dir"

e2e_start "HOME=$home" "${as_user[@]}" "$E2E_BIN/poolsheets" "$F" "2>$E2E_TMP/err"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_wait_gone "NOT SAVED" 1

e2e_keys -l 1
e2e_wait "Enter PLAYER #"
e2e_keys Enter
e2e_wait "F10=CONTINUE"
e2e_keys -l Ann
e2e_keys Enter
e2e_wait "POOL DATA NOT SAVED - NO WRITE PERMISSION - PRESS ANY KEY TO CONTINUE"
e2e_keys Enter
e2e_keys -l Lee
e2e_keys F10
# Back at the number prompt, the notice covers its row 25 again: the last
# name is a change that is not on disk.
e2e_wait "< 1 TO 99"
e2e_wait "POOL DATA NOT SAVED - NO WRITE PERMISSION"
e2e_keys Escape
e2e_wait "F7=Set Print Options"

# The first ESC: the reason, then the menu again after a key.
e2e_keys Escape
e2e_wait "POOL DATA NOT SAVED - NO WRITE PERMISSION - PRESS ANY KEY TO CONTINUE"
e2e_keys -l x
e2e_wait "F7=Set Print Options"
e2e_wait " 1 - Maintain Player Records"

# The second ESC in a row ends the program.
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 1 "exit status"
err=$(cat "$E2E_TMP/err")
[ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || e2e_fail "not one line on standard error: $err"
grep -qF "$F: cannot save" <<<"$err" || e2e_fail "standard error does not say why: $err"
copy=$(sed -n 's/.*emergency copy \([^;]*\).*/\1/p' <<<"$err")
[ -n "$copy" ] || e2e_fail "standard error names no emergency copy: $err"
[[ "$copy" == "$home"/pool.state.unsaved-* ]] || e2e_fail "the copy is not in \$HOME: $copy"
[ -f "$copy" ] || e2e_fail "no emergency copy at $copy"
grep -qa "Ann" "$copy" || e2e_fail "the copy does not hold the new player"
"$E2E_BIN/poolstate" show "$copy" >/dev/null || e2e_fail "the copy is not a state file"
cmp -s "$F" "$E2E_TMP/original.state" || e2e_fail "the state file changed"
echo "standard error: $err"

# ZOV: its menu's field is not the one the new file holds, so its ESC has a
# state to write.
e2e_stop
e2e_start "HOME=$home" "${as_user[@]}" "$E2E_BIN/ZOV" "$F" "2>$E2E_TMP/err"
e2e_wait "OFFICE FOOTBALL POOL"
e2e_keys Escape
e2e_wait "POOL DATA NOT SAVED - NO WRITE PERMISSION - PRESS ANY KEY TO CONTINUE"
e2e_keys -l x
e2e_wait " 1 - Maintain Player Records & Lists"
e2e_wait_gone "NOT SAVED"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 1 "ZOV's exit status"
err=$(cat "$E2E_TMP/err")
grep -qF "ZOV: ended by a second ESC" <<<"$err" || e2e_fail "ZOV's standard error does not say why: $err"
copy=$(sed -n 's/.*emergency copy \([^;]*\).*/\1/p' <<<"$err")
[ -f "$copy" ] || e2e_fail "ZOV names no emergency copy: $err"
chmod 755 "$dir"
cmp -s "$F" "$E2E_TMP/original.state" || e2e_fail "ZOV changed the state file"
echo "PASS spine_unwritable_folder"
