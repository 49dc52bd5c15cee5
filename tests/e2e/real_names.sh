#!/usr/bin/env bash
# Real names behind 8.3 aliases, as a phone's folder has them: the bottom
# line shows the real name of the PIC under the cursor (nothing of one listed
# under its own name), and F3 shows it beside the alias.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: real_names.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
mkdir -p "$pics"
convert -size 120x90 xc:red "$pics/IMG_20240601_123456.jpg"
convert -size 120x90 xc:blue "$pics/IMG_20240601_123457.jpg"
convert -size 100x80 xc:green "$pics/photo.gif"

# The bottom line of the 80 x 25 screen.
bottom() { e2e_screen | sed -n 25p; }

E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "photo    gif" 10 || e2e_fail "photo.gif is not listed"
# "..", photo.gif, then the two photos.
e2e_step Down Down
e2e_wait_for " IMG_20240601_123456.jpg ╝" 5 ||
    e2e_fail "the bottom line does not show the first photo's real name: $(bottom)"
bottom | grep -qF "Tab/arrows" || e2e_fail "the bottom line lost its notice: $(bottom)"
e2e_step Down
e2e_wait_for " IMG_20240601_123457.jpg ╝" 5 || e2e_fail "no real name of the second photo"
e2e_step F3
e2e_wait_for "PIC information" 5 || e2e_fail "F3 opened no box"
e2e_screen | grep -qF "img_20~2.jpg" || e2e_fail "the box has no alias"
e2e_screen | grep -qF "│IMG_20240601_123457.jpg│" || e2e_fail "the box has no real name"
e2e_step Enter
e2e_step Up Up
sleep 0.3
bottom | grep -qF "IMG_" && e2e_fail "photo.gif, under its own name, shows a real name: $(bottom)"
e2e_quit
echo "PASS: real names on the bottom line and in F3"
