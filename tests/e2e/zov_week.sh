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
# Picks without points or side options, $5 a sheet paid 50/30/20, reports to
# LPT1:, and the sample's sheets of the week taken away.
"$E2E_BIN/poolstate" set "$F" cv.8=0 cv.14=0 cv.17=0 cv.44=0 cv.52=5 cv.53=50 cv.54=30 cv.55=20 >/dev/null ||
  e2e_fail "poolstate set failed"
"$E2E_BIN/poolstate" clear-picks "$F" >/dev/null 2>&1 || true
held=$("$E2E_BIN/poolstate" show --json "$F" | python3 -c 'import json,sys; print(json.load(sys.stdin)["controlValues"][50])')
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
if [ "$held" != "$week" ]; then
  e2e_wait "START WEEK $week PICKS (Y/N)"
  e2e_keys -l Y
fi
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
e2e_wait " OF $games"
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
# Row 25 names the PDF the standings became.
printed=$(ls "$PDF"/*.pdf 2>/dev/null | head -1)
e2e_wait "SENT TO LPT1: "
e2e_wait "$(basename "$printed")"
e2e_keys Escape
e2e_wait "[exit 0]"
e2e_stop

pdf=$(ls "$PDF"/*.pdf 2>/dev/null | head -1)
[ -n "$pdf" ] || e2e_fail "no PDF in $PDF"
text=$(pdftotext -layout "$pdf" -)
grep -q "S E A S O N" <<<"$text" || e2e_fail "the PDF holds no standings"
# Every line of the standings is what the scoring says: the same players in
# the same order as `poolstate standings`, with the same year-to-date numbers.
"$E2E_BIN/poolstate" standings "$F" --json >"$E2E_TMP/standings.json" || e2e_fail "poolstate standings failed"
printf '%s\n' "$text" >"$E2E_TMP/standings.txt"
python3 - "$E2E_TMP/standings.json" "$E2E_TMP/standings.txt" <<'PY' || e2e_fail "the printed standings differ from poolstate standings"
import json, re, sys
players = json.load(open(sys.argv[1]))["players"]
printed = []
for line in open(sys.argv[2]):
    tokens = line.split()
    if len(tokens) < 12 or not (tokens[0].isdigit() and tokens[1].isdigit()):
        continue
    tail = []
    for t in reversed(tokens):
        if not re.fullmatch(r"[0-9.]+", t):
            break
        tail.insert(0, t)
    printed.append((int(tokens[1]), tail[:9]))
assert [n for n, _ in printed] == [p["number"] for p in players], (printed, players)
for (number, tail), p in zip(printed, players):
    won = (p["ytdRegular1stAmount"] + p["ytdRegular2ndAmount"] + p["extraLong1"]
           + p["ytdRightOptionWinnings"] + p["ytdMondayTieWinnings"])
    decided = p["ytdRight"] + p["ytdWrong"]
    pct = "%.1f" % (p["ytdRight"] * 100.0 / decided) if decided else "0.0"
    want = [p["ytdWeeksPlayed"], p["ytdRight"], p["ytdWrong"], pct, p["ytdTotalPoints"],
            p["ytdRegular1stCount"], p["ytdRegular2ndCount"], p["ytdRegular3rdCount"], won]
    assert tail == [str(w) for w in want], (number, tail, want)
PY
field() { # STATEFILE PLAYER FIELD
  "$E2E_BIN/poolstate" show --json "$1" |
    python3 -c 'import json,sys; p=[x for x in json.load(sys.stdin)["players"] if x["number"]==int(sys.argv[1])][0]; print(p[sys.argv[2]])' "$2" "$3"
}
# The week itself: player 1 every game right and 1st prize, player 2 every game wrong.
e2e_expect_eq "$(( $(field "$F" 1 ytdRight) - $(field "$E2E_TMP/before.state" 1 ytdRight) ))" "$games" "player 1's games right this week"
e2e_expect_eq "$(( $(field "$F" 2 ytdWrong) - $(field "$E2E_TMP/before.state" 2 ytdWrong) ))" "$games" "player 2's games wrong this week"
e2e_expect_eq "$(( $(field "$F" 1 ytdRegular1stAmount) - $(field "$E2E_TMP/before.state" 1 ytdRegular1stAmount) ))" 5 "player 1's prize"
closed=$("$E2E_BIN/poolstate" show --json "$F" | python3 -c 'import json,sys; print(json.load(sys.stdin)["controlValues"][51])')
e2e_expect_eq "$closed" "$week" "the last closed week in the state file"
echo "ok"
