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

"$prefix/bin/poolstate" new "$prefix/pool.state" >/dev/null
path=$("$prefix/bin/poolstate" show --json "$prefix/pool.state" | sed -n 's/.*"programPath":"\([^"]*\)".*/\1/p')
[ "$path" = "$prefix/bin/" ] || fail "programPath is '$path', not '$prefix/bin/'"

# The pages format without a warning.
for page in "$source"/man/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "installed into $prefix: programs, manual pages, programPath $path"
