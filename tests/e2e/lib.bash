# Shared helpers for the whole-program runs in tmux. Each test sources this
# file, calls e2e_start with the program's command, and drives it with keys.

E2E_SOCKET="vimbral-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d /tmp/vimbral-e2e-XXXXXX)

e2e_tmux() {
    tmux -L "$E2E_SOCKET" -f /dev/null "$@"
}

e2e_cleanup() {
    e2e_tmux kill-server 2>/dev/null
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# Skips the test (exit 0) with a message when tmux is not there.
e2e_need_tmux() {
    if ! command -v tmux >/dev/null; then
        echo "SKIP: tmux is not installed"
        exit 0
    fi
}

# e2e_start BINARY [ARGS...]: runs the program in a detached 100 x 30 pane
# with its own home and none of the caller's terminal settings (the runs
# look for 16-colour attributes); its exit code goes to $E2E_DIR/exit, then a shell with
# the prompt "e2e$ " takes over the pane.
e2e_start() {
    local cmd
    cmd=$(printf '%q ' "$@")
    mkdir -p "$E2E_DIR/home"
    e2e_tmux new-session -d -x 100 -y 30 \
        "cd '$E2E_DIR'; env -u COLORTERM -u XTERM_VERSION -u VIMBRAL_GRAPHICS HOME='$E2E_DIR/home' XDG_DATA_HOME= TERM=screen $cmd; echo EXIT=\$? > '$E2E_DIR/exit'; PS1='e2e\$ ' exec bash --norc --noprofile -i"
}

e2e_screen() {
    e2e_tmux capture-pane -p
}

# e2e_wait_for TEXT [SECONDS]: waits until TEXT is on the pane; fails after
# SECONDS (default 10).
e2e_wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; ++i)); do
        if e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# e2e_wait_exit [SECONDS]: waits until the program has ended; prints its code.
e2e_wait_exit() {
    local limit=${1:-10} i
    for ((i = 0; i < limit * 20; ++i)); do
        if [ -s "$E2E_DIR/exit" ]; then
            sed 's/^EXIT=//' "$E2E_DIR/exit"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

e2e_exited() {
    [ -s "$E2E_DIR/exit" ]
}

e2e_keys() {
    e2e_tmux send-keys "$@"
}

# e2e_step KEY...: one key at a time, so a busy machine does not merge them;
# ESC alone is told from a sequence only when nothing follows it at once.
e2e_step() {
    local key
    for key in "$@"; do
        e2e_keys "$key"
        sleep 0.1
        [ "$key" = Escape ] && sleep 0.2
    done
}

e2e_fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    e2e_screen
    exit 1
}
