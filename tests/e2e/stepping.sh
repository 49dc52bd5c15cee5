#!/usr/bin/env bash
# Pictures one after another: while a PIC is shown, Space and PgDn show the
# next PIC of the list and Backspace and PgUp the one before (a directory
# passed over, nothing at either end); another key brings the panels back
# with the cursor on the PIC shown last.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: stepping.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
mkdir -p "$pics/SUB"
convert -size 160x120 xc:red "$pics/a.gif"
convert -size 160x120 xc:lime "$pics/b.jpg"
convert -size 160x120 xc:blue "$pics/c.png"

# shown COLOUR: the picture on screen is all of COLOUR (R, G, B).
shown() { e2e_wait_quarters "$1$1$1$1"; }

E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "c        png" 10 || e2e_fail "c.png is not listed"
# "..", SUB, then a.gif, b.jpg and c.png.
e2e_step Down Down Enter
seen=$(shown R) || e2e_fail "Enter on a.gif shows '$seen'"
step=(Space:G PageDown:B Space:B PageDown:B BSpace:G PageUp:R PageUp:R BSpace:R Space:G)
for s in "${step[@]}"; do
    e2e_step "${s%%:*}"
    sleep 0.2
    seen=$(shown "${s##*:}") || e2e_fail "after ${s%%:*} the screen shows '$seen', not ${s##*:}"
done
e2e_step x
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "x did not end the showing"
# The cursor is on b.jpg, shown last: Enter shows it again.
e2e_step Enter
seen=$(shown G) || e2e_fail "the cursor is not on b.jpg: Enter shows '$seen'"
e2e_step Escape
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "ESC did not end the showing"
e2e_quit
echo "PASS: pictures one after another"
