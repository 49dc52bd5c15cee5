#!/usr/bin/env bash
# A default 80 x 24 terminal is too small: the notice names the key that
# ends the program, and that key ends it as a confirmed exit does (banner,
# exit code 0, the shell back on the normal screen with its cursor), also
# from the middle of a dialog that the smaller window hid.
set -u
source "$(dirname "$0")/lib.bash"
binary=$(realpath "${1:?usage: notice_quit.sh path/to/vimbral}")
e2e_need_tmux

# e2e_ended_cleanly WHAT: the program has ended as after ESC and Enter.
e2e_ended_cleanly() {
    local code screen
    code=$(e2e_wait_exit 10) || e2e_fail "$1: the program did not end"
    [ "$code" = 0 ] || e2e_fail "$1: exit code $code"
    e2e_wait_for 'e2e$' 5 || e2e_fail "$1: the shell is not back"
    screen=$(e2e_screen)
    grep -qF "Thank you for using Vimbral v1.0" <<<"$screen" || e2e_fail "$1: no exit banner"
    grep -qF "needs 80 x 25" <<<"$screen" && e2e_fail "$1: the notice is still shown"
    [ "$(e2e_tmux display -p '#{alternate_on}')" = 0 ] || e2e_fail "$1: still on the alternate screen"
    [ "$(e2e_tmux display -p '#{cursor_flag}')" = 1 ] || e2e_fail "$1: the cursor is hidden"
}

E2E_COLUMNS=80 E2E_ROWS=24 e2e_start "$binary"
e2e_wait_for "needs 80 x 25" 10 || e2e_fail "no notice in an 80 x 24 window"
e2e_wait_for "press q to quit" 2 || e2e_fail "the notice names no key to quit"
# Keys it does not name do nothing, as before.
e2e_step Escape Enter x
sleep 0.3
e2e_exited && e2e_fail "a key the notice does not name ended the program"
e2e_step q
e2e_ended_cleanly "from the start"

# The setup dialog open when the window gets smaller.
e2e_start "$binary"
e2e_wait_for "Add to group" 10 || e2e_fail "no PIC panel"
e2e_step F10
e2e_wait_for "Keep aspect ratio" 5 || e2e_fail "F10 did not open the setup dialog"
e2e_tmux resize-window -x 80 -y 24
e2e_wait_for "needs 80 x 25" 5 || e2e_fail "no notice after the window got smaller"
e2e_step Q
e2e_ended_cleanly "from the setup dialog"
[ -e "$E2E_DIR/home/.local/share/vimbral/setup.vl" ] && e2e_fail "the setup was saved"
echo "PASS: the notice's key ends the program cleanly"
