# Helpers for the end-to-end tests: the real binaries in a tmux pane of 80x25.
# Usage: source lib.sh "$BIN_DIR"; e2e_start CMD...; e2e_wait TEXT; e2e_keys KEYS...; e2e_stop
set -u
E2E_BIN=${1:?bin dir}
E2E_SESSION="e2e"
E2E_TMP=$(mktemp -d)
# The tmux servers' sockets live in the script's own folder, not in tmux's
# shared one (where a killed server leaves its socket), so that the cleanup
# takes them away with everything else.
E2E_SOCKET="$E2E_TMP/tmux-0"
E2E_SOCKETS=()
e2e_cleanup() {
  local socket
  for socket in "$E2E_SOCKET" "${E2E_SOCKETS[@]}"; do
    tmux -S "$socket" kill-server >/dev/null 2>&1 || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
# A script stopped by a signal cleans up as well.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# tmux on the script's current server.
e2e_tmux() { tmux -S "$E2E_SOCKET" "$@"; }

e2e_fail() { echo "FAIL: $*" >&2; echo "--- screen:" >&2; e2e_capture >&2 || true; exit 1; }

# Starts a command in a fresh 80x25 pane; the pane stays after the command ends.
e2e_start() {
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "env LANG=C.UTF-8 TERM=xterm-256color $*; echo \"[exit \$?]\"; sleep 600"
  e2e_tmux set -sg escape-time 0
  e2e_tmux set -g remain-on-exit on >/dev/null 2>&1 || true
}

e2e_capture() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Closes the pane and its terminal (the program in it gets SIGHUP). The next
# e2e_start uses a server of its own, so nothing waits for this one to go.
e2e_stop() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_SOCKET"
  E2E_SOCKETS+=("$E2E_SOCKET")
  E2E_SOCKET="$E2E_TMP/tmux-${#E2E_SOCKETS[@]}"
}

# Waits (up to ${2:-10} seconds) until the screen shows the text.
e2e_wait() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "timed out waiting for: $text"
}

# Waits until the screen no longer shows the text.
e2e_wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if ! e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "still showing: $text"
}

# tmux send-keys names (Escape, Enter, F10, Up, ...) or -l 'literal text'.
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# Waits until the command in the pane has ended; prints its exit status.
e2e_exit_status() {
  local limit=${1:-10} i status
  for ((i = 0; i < limit * 20; i++)); do
    status=$(e2e_capture | sed -n 's/^\[exit \([0-9]*\)\]$/\1/p' | tail -1)
    if [ -n "$status" ]; then echo "$status"; return 0; fi
    sleep 0.05
  done
  e2e_fail "the program did not end"
}

# The pid of the named program running in the pane (a child of the pane's shell).
e2e_program_pid() {
  local name=$1 shell pid
  shell=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')
  pid=$(pgrep -P "$shell" -x "$name" | head -1)
  [ -n "$pid" ] || e2e_fail "$name is not running"
  echo "$pid"
}

# A new set-up state file (poolstate new FILE ARGS...).
e2e_new_state() {
  "$E2E_BIN/poolstate" new "$@" >/dev/null || e2e_fail "poolstate new $*"
}

# The state as poolstate shows it, without the line that names the file.
e2e_state_view() { "$E2E_BIN/poolstate" show --json "$1" | grep -v '"file":'; }

e2e_expect_eq() { [ "$1" == "$2" ] || e2e_fail "$3: expected '$2', got '$1'"; }
