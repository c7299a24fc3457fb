#!/usr/bin/env bash
# Pick sheets printed by the real program into the sample pool's report file:
# half-page sheets with stub for players 1 to 3 and weeks 5 and 6 (six sheets,
# three pages). Every sheet is 32 lines; two sheets and their cut line make a
# page of 65 lines, which a form feed ends.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
REPORT="$E2E_TMP/reports/PKSHT1.RPT"
"$E2E_BIN/poolstate" new "$F" --sample >/dev/null || e2e_fail "poolstate new failed"
"$E2E_BIN/poolstate" set "$F" runMode=2 >/dev/null || e2e_fail "poolstate set failed"

e2e_start "$E2E_BIN/poolsheets" "$F"
e2e_wait "PRINT PLAYER PICK SHEETS"
e2e_wait "Option"
e2e_keys -l 1
e2e_wait "Generic Pick Sheets"
# Generic N, one copy, players 1..3, weeks 5..6.
e2e_keys Enter
e2e_keys Enter
e2e_keys -l '1 '
e2e_keys Enter
e2e_keys -l '3 '
e2e_keys Enter
e2e_keys -l '5 '
e2e_keys Enter
e2e_keys -l '6 '
e2e_keys F10
e2e_wait "Print TEST LINE for Paper alignment"
e2e_keys -l N
e2e_wait_gone "Print TEST LINE for Paper alignment"
# The run is over when row 25 shows the screen's keys again.
e2e_wait "F10=CONTINUE" 30
e2e_keys Escape
e2e_wait "Half Page With Stub"
e2e_keys Escape
e2e_wait "Print Player Pick Sheets"
e2e_keys Escape
e2e_wait "[exit 0]"

[[ -s "$REPORT" ]] || e2e_fail "no report file $REPORT"
python3 - "$REPORT" <<'PY' || e2e_fail "PKSHT1.RPT does not have the pages expected"
import sys
data = open(sys.argv[1], "rb").read()
pages = data.split(b"\x0c")
assert pages[-1] == b"", "the report ends with the last page's form feed"
pages = pages[:-1]
assert len(pages) == 3, f"{len(pages)} pages instead of 3"
cut = b"_" * 80
names = []
for number, page in enumerate(pages, 1):
    assert page.endswith(b"\r\n"), f"page {number} does not end with a line end"
    lines = page[:-2].split(b"\r\n")
    assert len(lines) == 65, f"page {number} has {len(lines)} lines"
    assert lines[32] == cut, f"page {number}: line 33 is not the cut line"
    for first in (0, 33):
        sheet = lines[first:first + 32]
        assert all(len(line) <= 80 for line in sheet), f"page {number}: a line is wider than 80"
        assert b"-KEEP TOP-" in sheet[17], f"page {number}: no stub where a 32-line sheet has it"
        names.append(sheet[1][22:59].strip().decode() + " / " + sheet[1][14:22].strip().decode())
expected = [f"{name} / WEEK {week}" for name in ("ROBERT J ANDERSON", "LINDA M BAKER", "MICHAEL T CHEN")
            for week in (5, 6)]
assert names == expected, f"sheets {names}"
PY
echo "PASS picksheets_print"
