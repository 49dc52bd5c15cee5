#!/usr/bin/env bash
# A window smaller than 80 x 25: while the notice hides the screen, commands
# typed blind (a deletion answered Yes, the exit confirmed) change no file and
# leave the program running; after the window is made larger the panels show
# as they were.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: small_window.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
mkdir -p "$pics"
convert -size 100x80 xc:red "$pics/chi.gif"
# An empty "gray" group, open from the start: F1 typed blind must not add.
data="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$data"
{
    printf 'KWZVL\0\0\0\x48\x36\x03\x03\0\0\0\x80\x80\x80\0\0'
    head -c 20 /dev/zero
} >"$data/empty.grp"

E2E_COLUMNS=60 E2E_ROWS=20 E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "needs 80 x 25" 10 || e2e_fail "no notice in a 60 x 20 window"

# Down F8 Up Enter would delete chi.gif; ESC Enter would end the program.
e2e_step Down F8 Up Enter
e2e_step Down Insert F1 Enter Enter F4 F8 Down Enter
e2e_step Escape Enter
sleep 0.5
[ -e "$pics/chi.gif" ] || e2e_fail "keys typed blind deleted chi.gif"
[ "$(stat -c %s "$data/empty.grp")" = 40 ] || e2e_fail "keys typed blind added to the group"
e2e_exited && e2e_fail "keys typed blind ended the program"
e2e_screen | grep -qF "needs 80 x 25" || e2e_fail "the notice went away"

e2e_tmux resize-window -x 80 -y 25
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no panels after the resize"
e2e_wait_for "chi      gif" 5 || e2e_fail "chi.gif is not listed"
e2e_screen | grep -qF "Delete chi.gif?" && e2e_fail "a question from the blind keys is open"
screen=$(e2e_screen)
[ "$(wc -l <<<"$screen")" -le 25 ] || e2e_fail "more than 25 rows"

# The screen answers keys now it is seen.
e2e_quit
[ -e "$pics/chi.gif" ] || e2e_fail "chi.gif is gone"
[ "$(stat -c %s "$data/empty.grp")" = 40 ] || e2e_fail "the group changed"
echo "PASS: a small window takes no keys"
