#!/usr/bin/env bash
# Printing that listens and printer faults with a way out, in the real
# program: a slow printer (a FIFO of 4 KiB whose reader takes its time) is
# cancelled by ESC while it prints and swallows other keys; ESC at a printer
# message goes back to the menu; Ctrl+C there names the printer's reason on
# standard error; a damaged printing module is an error, not a crash.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh" "$1"

F="$E2E_TMP/pool.state"
"$E2E_BIN/poolstate" new "$F" --sample >/dev/null || e2e_fail "poolstate new failed"
"$E2E_BIN/poolstate" set "$F" cv.44=0 >/dev/null || e2e_fail "poolstate set failed"

# The whole list, as a printer that is never busy receives it.
WHOLE="$E2E_TMP/whole.out"
e2e_start "POOL_LPT1=$WHOLE" "$E2E_BIN/poolsheets" "$F"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys -l 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys -l 1
e2e_wait_gone "PLAYER LIST SEQUENCE:"
e2e_wait "F7=Set Print Options"
e2e_stop
whole_size=$(stat -c %s "$WHOLE")

# A printer that takes 256 bytes every 50 ms through a 4 KiB pipe; it says
# how much it has taken in $2.progress and keeps everything in $2.
slow_printer() {
  python3 - "$1" "$2" <<'EOF' &
import fcntl, os, sys, time
fifo, out = sys.argv[1], sys.argv[2]
fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
open(out + ".ready", "w").close()
got = b""
seen = False
give_up = time.time() + 60
while time.time() < give_up:
    try:
        chunk = os.read(fd, 256)
    except BlockingIOError:
        seen = True
        time.sleep(0.05)
        continue
    if not chunk:
        if seen or got:
            break
        time.sleep(0.05)
        continue
    got += chunk
    with open(out + ".progress", "w") as p:
        p.write(str(len(got)))
    time.sleep(0.05)
with open(out, "wb") as f:
    f.write(got)
EOF
}
taken() { cat "$1.progress" 2>/dev/null || echo 0; }
wait_ready() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -e "$1.ready" ] && return 0
    sleep 0.05
  done
  e2e_fail "the slow printer did not start"
}
wait_taken() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(taken "$1")" -ge "$2" ] && return 0
    sleep 0.05
  done
  e2e_fail "the printer took only $(taken "$1") bytes"
}

for key in Escape 3; do
  FIFO="$E2E_TMP/lpt1-$key.fifo"
  OUT="$E2E_TMP/printed-$key.out"
  mkfifo "$FIFO"
  slow_printer "$FIFO" "$OUT"
  reader=$!
  wait_ready "$OUT"
  e2e_start "POOL_LPT1=$FIFO" "$E2E_BIN/poolsheets" "$F"
  e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
  e2e_keys -l 2
  e2e_wait "PLAYER LIST SEQUENCE:"
  e2e_keys -l 1
  wait_taken "$OUT" 1024
  if [ "$key" = 3 ]; then e2e_keys -l 3; else e2e_keys Escape; fi
  wait "$reader"
  e2e_wait "F7=Set Print Options" 20
  sleep 0.3
  screen=$(e2e_capture)
  printed_size=$(stat -c %s "$OUT")
  if [ "$key" = Escape ]; then
    [ "$printed_size" -lt "$whole_size" ] || e2e_fail "ESC while printing did not cancel ($printed_size of $whole_size bytes)"
    grep -q "PLAYER COUNT" "$OUT" && e2e_fail "a cancelled list has its count"
    [ "$(tail -c 1 "$OUT" | od -An -c | tr -d ' ')" = '\f' ] || e2e_fail "the cancelled list does not end with its form feed"
  else
    cmp "$WHOLE" "$OUT" || e2e_fail "the list printed with a key typed meanwhile differs"
    grep -qF "LABEL SEQUENCE:" <<<"$screen" && e2e_fail "the 3 typed while printing reached the menu"
  fi
  grep -qF "MAINTAIN PLAYER RECORDS & LISTS" <<<"$screen" || e2e_fail "not back at the menu after the list"
  e2e_stop
done

# A pdf: folder that is not there: ESC at the message is the way back to the
# menu; Ctrl+C at the next one ends with the folder's reason on standard error.
MISSING="$E2E_TMP/no-such-folder"
e2e_start "POOL_LPT1=pdf:$MISSING" "$E2E_BIN/poolsheets" "$F" "2>$E2E_TMP/stderr"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys -l 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys -l 1
e2e_wait "PRINTER IS NOT ON - LPT1:" 20
e2e_keys Escape
e2e_wait_gone "PRINTER IS NOT ON"
e2e_wait "F7=Set Print Options"
e2e_keys -l 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys -l 1
e2e_wait "PRINTER IS NOT ON - LPT1:"
e2e_keys C-c
e2e_expect_eq "$(e2e_exit_status)" 130 "exit status after Ctrl+C at the printer message"
grep -qF "LPT1: pdf:$MISSING: No such file or directory" "$E2E_TMP/stderr" ||
  e2e_fail "standard error does not name the printer's reason: $(cat "$E2E_TMP/stderr")"
e2e_stop

# A printing module cut short: refused with its reason, the terminal given back.
mkdir -p "$E2E_TMP/bin" "$E2E_TMP/pdfs"
cp "$E2E_BIN/poolsheets" "$E2E_TMP/bin/"
module_size=$(stat -c %s "$E2E_BIN/poolsheets-print.so")
head -c $((module_size / 2)) "$E2E_BIN/poolsheets-print.so" >"$E2E_TMP/bin/poolsheets-print.so"
e2e_start "POOL_LPT1=pdf:$E2E_TMP/pdfs" "$E2E_TMP/bin/poolsheets" "$F" "2>$E2E_TMP/stderr"
e2e_wait "MAINTAIN PLAYER RECORDS & LISTS"
e2e_keys -l 2
e2e_wait "PLAYER LIST SEQUENCE:"
e2e_keys -l 1
e2e_wait "DEVICE I/O ERROR ON LPT1:" 20
e2e_keys -l x
e2e_expect_eq "$(e2e_exit_status)" 1 "exit status with a damaged printing module"
grep -qF "poolsheets-print.so: $((module_size / 2)) bytes, not the $module_size" "$E2E_TMP/stderr" ||
  e2e_fail "standard error does not say what is wrong with the module: $(cat "$E2E_TMP/stderr")"
echo "PASS print_faults"
