#!/usr/bin/env bash
# Starts the program in a real terminal (tmux), waits for its screen, leaves
# with ESC and Enter, and checks that the terminal is given back: the exit
# banner and the shell on the normal screen, a clean exit code.
set -u
source "$(dirname "$0")/lib.bash"
binary=$(realpath "${1:?usage: start_exit.sh path/to/vimbral}")
e2e_need_tmux

e2e_start "$binary"
for ((i = 0; i < 200; ++i)); do
    if e2e_screen | grep -qF "VIMBRAL v1.0"; then
        break
    fi
    if e2e_exited; then
        break
    fi
    sleep 0.05
done
e2e_screen | grep -qF "VIMBRAL v1.0" || e2e_fail "no start screen (no \"VIMBRAL v1.0\" title)"
e2e_wait_for "Add to group" 5 || e2e_fail "the PIC panel's labels are not in the help box"

e2e_keys Escape
e2e_wait_for "Confirm exit?" 5 || e2e_fail "ESC did not ask to confirm the exit"
e2e_keys Enter
code=$(e2e_wait_exit 10) || e2e_fail "the program did not end after ESC, Enter"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_wait_for 'e2e$' 5 || e2e_fail "the shell is not back"
screen=$(e2e_screen)
if grep -qF "VIMBRAL v1.0" <<<"$screen"; then
    e2e_fail "the program's screen is still shown"
fi
grep -qF "Thank you for using Vimbral v1.0" <<<"$screen" || e2e_fail "no exit banner with the version"
echo "PASS: start and exit"
