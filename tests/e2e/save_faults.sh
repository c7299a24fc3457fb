#!/usr/bin/env bash
# Save failures through the real system calls: strace makes one call of the
# save fail with an error number, for `poolstate set` and for the program's
# own save (state_save_driver). Each time the file must hold the old bytes or
# the new ones, nothing may be left beside it, its mode must be kept, and the
# message must say what happened.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

if ! command -v strace >/dev/null || ! strace -f -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace is missing or cannot trace here"
  exit 0
fi

# syscall errno which outcome message
# `which` counts the calls of that system call from the one that creates the
# temporary file (openat 1 creates it, openat 2 opens the folder to flush it).
faults=(
  "openat ENOSPC 1 old cannot save (creating the temporary file): No space left on device"
  "openat EDQUOT 1 old cannot save (creating the temporary file): Disk quota exceeded"
  "fchmod EPERM 1 old cannot save (setting the temporary file's mode): Operation not permitted"
  "write ENOSPC 1 old cannot save (writing the temporary file): No space left on device"
  "write EIO 1 old cannot save (writing the temporary file): Input/output error"
  "fsync EIO 1 old cannot save (flushing the temporary file to disk): Input/output error"
  "close EIO 1 old cannot save (closing the temporary file): Input/output error"
  "rename EXDEV 1 old cannot save (replacing the file): Invalid cross-device link"
  "rename EACCES 1 old cannot save (replacing the file): Permission denied"
  "openat EMFILE 2 new saved, but the directory could not be flushed to disk: Too many open files"
  "fsync EIO 2 new saved, but the directory could not be flushed to disk: Input/output error"
)
traced="openat,fchmod,write,fsync,close,rename"

dir="$E2E_TMP/faults"
mkdir -p "$dir"
state="$dir/pool.state"
original="$E2E_TMP/original.state"
e2e_new_state "$original"
chmod 640 "$original"

# Each program that saves, as a command line with FILE where the state goes.
savers=(
  "$E2E_BIN/poolstate set FILE cv.2=9 text.2=FAULTS"
  "$E2E_BIN/state_save_driver FILE"
)

fresh() {
  rm -rf "$dir" && mkdir -p "$dir"
  cp -p "$original" "$state"
}

run_saver() { # saver [strace options...]
  local saver=${1//FILE/$state}
  shift
  set +e
  # shellcheck disable=SC2086
  strace -f -o "$E2E_TMP/trace" "$@" $saver >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  status=$?
  set -e
}

set -e
checked=0
for saver in "${savers[@]}"; do
  name=${saver%% *}
  name=${name##*/}
  # The bytes a save that works writes, and where each call falls in it.
  fresh
  run_saver "$saver" -e trace="$traced"
  e2e_expect_eq "$status" 0 "$name without a fault"
  cp "$state" "$E2E_TMP/new.state"
  mv "$E2E_TMP/trace" "$E2E_TMP/clean-trace"
  cmp -s "$original" "$E2E_TMP/new.state" && e2e_fail "$name changed nothing"
  start=$(grep -n 'openat(.*\.tmp-' "$E2E_TMP/clean-trace" | head -1 | cut -d: -f1)
  [ -n "$start" ] || e2e_fail "$name: no temporary file in the trace"

  for fault in "${faults[@]}"; do
    read -r syscall errno which outcome message <<<"$fault"
    before=$(head -n $((start - 1)) "$E2E_TMP/clean-trace" | grep -c " $syscall(" || true)
    when=$((before + which))
    what="$name, $syscall call $which fails with $errno"
    fresh
    run_saver "$saver" -e trace="$syscall" -e inject="$syscall:error=$errno:when=$when"
    err=$(cat "$E2E_TMP/err")
    e2e_expect_eq "$status" 1 "$what: exit status"
    [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || e2e_fail "$what: not one line on standard error: $err"
    grep -qF -- "$state: $message" "$E2E_TMP/err" || e2e_fail "$what: expected '$message', got: $err"
    case $outcome in
      old) cmp -s "$state" "$original" || e2e_fail "$what: the file does not hold the old bytes" ;;
      new) cmp -s "$state" "$E2E_TMP/new.state" || e2e_fail "$what: the file does not hold the new bytes" ;;
    esac
    left=$(cd "$dir" && ls -A | tr '\n' ' ')
    e2e_expect_eq "$left" "pool.state pool.state.lock " "$what: files beside the state"
    e2e_expect_eq "$(stat -c %a "$state")" 640 "$what: mode of the state file"
    checked=$((checked + 1))
  done
done
echo "ok: $checked injected faults"
