# `make demo`, the README's first command, opens the suite on its own menu,
# ZOV, on the sample pool it creates, with the week's choices in view.
source "$(dirname "$0")/lib.sh" "$1"

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$E2E_BIN/.." && pwd)
demo="$E2E_TMP/demo"
e2e_start make -s -C "$repo" demo BUILD="$build" DEMO="$demo"
e2e_wait "OFFICE FOOTBALL POOL" 60
e2e_wait " 3 - Enter Player Picks"
e2e_wait " 4 - Enter Game Results"
[ -f "$demo/pool.state" ] || e2e_fail "no sample pool in $demo"
e2e_keys Escape
e2e_expect_eq "$(e2e_exit_status)" 0 "the demo's exit status"
echo "ok"
