#!/usr/bin/env bash
# cmake --install into a scratch prefix: the programs side by side in bin,
# their manual pages in share/man/man1, and an installed `poolstate new`
# pointing programPath at that bin.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install test: $*" >&2; exit 1; }

for program in poolsheets ZOV poolstate poolprint; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
  [ -f "$prefix/share/man/man1/$program.1" ] || fail "share/man/man1/$program.1 missing"
done

# The printing module where the installed program looks for it, and the
# program itself free of the page renderer and the CUPS client.
module="$prefix/lib/poolsheets/poolsheets-print.so"
[ -f "$module" ] || fail "lib/poolsheets/poolsheets-print.so missing"
if ldd "$prefix/bin/poolsheets" | grep -E 'libcairo|libcups|libfontconfig|libfreetype'; then
  fail "bin/poolsheets links the printing stack itself"
fi

"$prefix/bin/poolstate" new "$prefix/pool.state" >/dev/null
path=$("$prefix/bin/poolstate" show --json "$prefix/pool.state" | sed -n 's/.*"programPath":"\([^"]*\)".*/\1/p')
[ "$path" = "$prefix/bin/" ] || fail "programPath is '$path', not '$prefix/bin/'"

# The pages format without a warning.
for page in "$source"/man/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
# The installed program finds its module: the player list to a pdf: folder
# becomes a PDF there.
(
  source "$source/tests/e2e/lib.sh" "$prefix/bin"
  pdfs="$prefix/pdfs"
  mkdir "$pdfs"
  "$prefix/bin/poolstate" new "$prefix/print.state" --sample >/dev/null
  "$prefix/bin/poolstate" set "$prefix/print.state" cv.44=0 >/dev/null
  e2e_start "POOL_LPT1=pdf:$pdfs" "$prefix/bin/poolsheets" "$prefix/print.state"
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  e2e_keys -l 2
  e2e_wait "PLAYER LIST SEQUENCE:"
  e2e_keys -l 1
  e2e_wait_gone "PLAYER LIST SEQUENCE:" 20
  e2e_wait "F7=Set Print Options" 20
  e2e_keys Escape
  e2e_wait "Print Player Pick Sheets"
  e2e_keys Escape
  e2e_wait "[exit 0]"
  ls "$pdfs"/player-list-*.pdf >/dev/null 2>&1 || e2e_fail "no player list PDF in $pdfs: $(ls "$pdfs")"
) || fail "the installed poolsheets did not print through its module"

echo "installed into $prefix: programs, printing module, manual pages, programPath $path"
