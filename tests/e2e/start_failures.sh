#!/usr/bin/env bash
# Start-up as a user whom file permissions bind: a HOME that may not be read
# ends the program with one clear line and exit code 1 (a bad option still
# gets the usage text); a HOME that may be searched but not listed holds the
# data directory as any other.
set -u
source "$(dirname "$0")/lib.bash"
binary=$(realpath "${1:?usage: start_failures.sh path/to/vimbral}")
e2e_need_tmux
e2e_need_unprivileged "$binary"

home="$E2E_DIR/home"
run() {
    env -u XDG_DATA_HOME HOME="$home" "${E2E_RUN[@]}" "$@" </dev/null 2>&1
}

chmod 000 "$home"
output=$(run)
code=$?
[ "$code" = 1 ] || e2e_fail "unreadable HOME: exit code $code ($output)"
[ "$output" = "vimbral: cannot create its data directory (set HOME or XDG_DATA_HOME)" ] ||
    e2e_fail "unreadable HOME: $output"
output=$(run -x)
code=$?
[ "$code" = 1 ] || e2e_fail "-x: exit code $code"
grep -qF "Use : vimbral [-v] [-g path] [-t path] [-f filename]" <<<"$output" ||
    e2e_fail "-x did not print the usage text: $output"

chmod 311 "$home"
e2e_start "${E2E_RUN[@]}"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start with a HOME that cannot be listed"
e2e_step F10
e2e_wait_for "VIMBRAL Setup" 5 || e2e_fail "F10 did not open the setup dialog"
e2e_step F10
setup_file="$home/.local/share/vimbral/setup.vl"
e2e_wait_until e2e_size_is "$setup_file" 7 || e2e_fail "setup.vl is not in the data directory"
e2e_quit
echo "PASS: start-up failures"
