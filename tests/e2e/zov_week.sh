#!/usr/bin/env bash
# A week run from ZOV at the keyboard: two sheets typed in, the results typed,
# the week closed, the season standings printed to a "pdf:" destination and
# read back.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
PDF="$E2E_TMP/pdf"
mkdir -p "$PDF"
e2e_new_state "$F" --sample
# Picks without points or side options, $5 a sheet paid 50/30/20, reports to LPT1:.
"$E2E_BIN/poolstate" set "$F" cv.8=0 cv.14=0 cv.17=0 cv.44=0 cv.52=5 cv.53=50 cv.54=30 cv.55=20 >/dev/null ||
  e2e_fail "poolstate set failed"
week=$("$E2E_BIN/poolstate" show --json "$F" | python3 -c 'import json,sys; print(json.load(sys.stdin)["controlValues"][2])' 2>/dev/null ||
       echo 5)
games=$("$E2E_BIN/poolstate" export-schedule "$F" | awk -F, -v w="$week" '$1==w' | wc -l)
[ "$games" -gt 0 ] || e2e_fail "the sample pool has no games in week $week"
picks() { printf "%${games}s" "" | tr ' ' "$1"; }

cp "$F" "$E2E_TMP/before.state"
e2e_start "POOL_LPT1=pdf:$PDF" "$E2E_BIN/ZOV" "$F"
e2e_wait "OFFICE FOOTBALL POOL"
e2e_wait " 8 - Print Master Pick Sheet"

# Two sheets: player 1 picks every away team, player 2 every home team.
e2e_keys -l 3
e2e_wait "ENTER PLAYER PICKS"
e2e_keys Enter
e2e_wait "START WEEK $week PICKS (Y/N)"
e2e_keys -l Y
e2e_wait "SHEETS IN: 0"
e2e_keys Enter
e2e_keys -l "$(picks 1)45"
e2e_keys F10
e2e_wait "SHEETS IN: 1"
e2e_keys Enter
e2e_keys -l "$(picks 2)40"
e2e_keys F10
e2e_wait "SHEETS IN: 2"
e2e_keys Escape
e2e_wait " 4 - Enter Game Results"

# Every away team won; 44 points in the tie-breaker game.
e2e_keys -l 4
e2e_wait "ENTER GAME RESULTS"
e2e_keys Enter
e2e_wait "FINAL 0 OF $games"
e2e_keys -l "$(picks 1)44"
e2e_keys F10
e2e_wait "FINAL $games OF $games"
e2e_keys Escape
e2e_wait " 6 - Close Or Reopen A Week"

e2e_keys -l 6
e2e_wait "CLOSE WEEK $week (Y/N)"
e2e_keys -l Y
e2e_wait "WEEK $week IS CLOSED"
e2e_keys Enter
e2e_wait " 7 - Print Season Standings"

e2e_keys -l 7
# The PDF is written when the report closes; row 25 is back after that.
for ((i = 0; i < 400; i++)); do
  ls "$PDF"/*.pdf >/dev/null 2>&1 && break
  sleep 0.05
done
e2e_wait_gone "Press ESC To Cancel Printing" 20
e2e_wait "ESC=EXIT"
e2e_keys Escape
e2e_wait "[exit 0]"
e2e_stop

pdf=$(ls "$PDF"/*.pdf 2>/dev/null | head -1)
[ -n "$pdf" ] || e2e_fail "no PDF in $PDF"
text=$(pdftotext -layout "$pdf" -)
grep -q "S E A S O N" <<<"$text" || e2e_fail "the PDF holds no standings"
# Each player's line holds the year-to-date fields the close left in the
# state: the week's games added to what the sample season had before.
field() { # STATEFILE PLAYER FIELD
  "$E2E_BIN/poolstate" show --json "$1" |
    python3 -c 'import json,sys; p=[x for x in json.load(sys.stdin)["players"] if x["number"]==int(sys.argv[1])][0]; print(p[sys.argv[2]])' "$2" "$3"
}
expect_line() { # NAME PLAYER
  local line words
  line=$(grep -E "$1" <<<"$text" | head -1)
  read -r -a words <<<"$line"
  e2e_expect_eq "${words[1]}" "$2" "$1: number"
  e2e_expect_eq "${words[5]} ${words[6]} ${words[7]} ${words[9]} ${words[10]}" \
    "$(field "$F" "$2" ytdWeeksPlayed) $(field "$F" "$2" ytdRight) $(field "$F" "$2" ytdWrong) $(field "$F" "$2" ytdTotalPoints) $(field "$F" "$2" ytdRegular1stCount)" \
    "$1: weeks, right, wrong, points and first places"
}
expect_line "Robert J Anderson" 1
expect_line "Linda M Baker" 2
e2e_expect_eq "$(( $(field "$F" 1 ytdRight) - $(field "$E2E_TMP/before.state" 1 ytdRight) ))" "$games" "player 1's games right this week"
e2e_expect_eq "$(( $(field "$F" 2 ytdWrong) - $(field "$E2E_TMP/before.state" 2 ytdWrong) ))" "$games" "player 2's games wrong this week"
e2e_expect_eq "$(( $(field "$F" 1 ytdRegular1stAmount) - $(field "$E2E_TMP/before.state" 1 ytdRegular1stAmount) ))" 5 "player 1's prize"
# The week went into the state file.
closed=$("$E2E_BIN/poolstate" show --json "$F" | python3 -c 'import json,sys; print(json.load(sys.stdin)["controlValues"][51])')
e2e_expect_eq "$closed" "$week" "the last closed week in the state file"
echo "ok"
