#!/usr/bin/env bash
# Crash soak: poolsheets is killed with SIGKILL at random moments while
# players are being added. After every kill the state file must parse, hold
# every player whose F10 the program had answered, and the next start must
# work and clear away any temporary file that the killed save left.
# POOLSHEETS_SOAK_KILLS sets the number of kills (a handful in the suite,
# hundreds on demand: make soak SOAK_KILLS=500); POOLSHEETS_SOAK_SEED repeats a run.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

kills=${POOLSHEETS_SOAK_KILLS:-8}
seed=${POOLSHEETS_SOAK_SEED:-$$}
RANDOM=$seed
echo "crash soak: $kills kills, seed $seed"

dir="$E2E_TMP/soak"
mkdir -p "$dir"
state="$dir/pool.state"
e2e_new_state "$state"

confirmed=()   # "First Last" of every player the program has answered for
serial=0

# A name no other player of the run has: Aa, Ab, ... as last name, fixed first.
next_name() {
  local n=$serial
  serial=$((serial + 1))
  last="Q$(printf "\\$(printf '%03o' $((97 + n / 26 % 26)))")$(printf "\\$(printf '%03o' $((97 + n % 26)))")"
  first="Kim"
}

leftovers() { find "$dir" -maxdepth 1 -name 'pool.state.tmp-*' | wc -l; }

# Every player in the file counts, not only the confirmed ones: a player whose
# last name was stored just before a kill holds a number as well.
players_in_file() {
  local count
  count=$("$E2E_BIN/poolstate" show "$state" | sed -n 's/^Players (\([0-9]*\) active).*/\1/p')
  echo "${count:-0}"
}

check_state() {
  local what=$1 shown name
  shown=$("$E2E_BIN/poolstate" show "$state") || e2e_fail "$what: the state file does not parse"
  for name in "${confirmed[@]}"; do
    grep -qE "^ +[0-9]+  ${name% *} K ${name#* } " <<<"$shown" ||
      e2e_fail "$what: player $name was answered for before the kill but is not in the file"
  done
}

# Sends one key and lets a random few milliseconds pass, so that kills land
# anywhere: while a key is read, a field is drawn, or the state is written.
key() {
  e2e_keys "$@"
  sleep "0.0$((RANDOM % 3))"
}

for ((k = 1; k <= kills; k++)); do
  # Room for more players: start again from a fresh file now and then. A
  # round adds at most three players, and the numbers run out at 99.
  if [ "$(players_in_file)" -ge 90 ]; then
    e2e_new_state "$state" --force
    confirmed=()
  fi
  e2e_start "$E2E_BIN/poolsheets" "$state"
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  [ "$(leftovers)" -eq 0 ] || e2e_fail "kill $k: the start left $(leftovers) temporary file(s) beside the state"
  pid=$(e2e_program_pid poolsheets)
  e2e_keys -l 1
  e2e_wait "F9=NAME LOOKUP"

  # Up to about two players' worth of keys, then the kill. A player is
  # answered for once the program, after its F10, has taken a later key: the
  # state is written before every key is read.
  budget=$((1 + RANDOM % 16))
  sent=0
  pending=""
  while [ $sent -lt $budget ]; do
    next_name
    steps=(Enter "-l $first" Enter "-l k" Enter "-l $last" F10)
    for step in "${steps[@]}"; do
      [ $sent -lt $budget ] || break
      # shellcheck disable=SC2086
      key $step
      sent=$((sent + 1))
      if [ -n "$pending" ] && [ "$step" = Enter ]; then
        e2e_wait "F10=CONTINUE"
        confirmed+=("$pending")
        pending=""
      fi
    done
    [ $sent -lt $budget ] || break
    e2e_wait "F9=NAME LOOKUP"
    pending="$first $last"
  done
  kill -KILL "$pid"
  # A killed program leaves the terminal raw, so the pane's "[exit N]" need
  # not start a line.
  for ((i = 0; i < 200; i++)); do
    e2e_capture | tr -d "\n" | grep -qF "[exit 137]" && break
    sleep 0.05
  done
  e2e_capture | tr -d "\n" | grep -qF "[exit 137]" || e2e_fail "kill $k: poolsheets did not end by SIGKILL"
  e2e_stop
  check_state "kill $k"
done

# The last start: it works and leaves nothing behind.
e2e_start "$E2E_BIN/poolsheets" "$state"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
[ "$(leftovers)" -eq 0 ] || e2e_fail "the last start left a temporary file beside the state"
e2e_keys Escape
e2e_stop
check_state "after the last start"
echo "ok: $kills kills, ${#confirmed[@]} players kept"
