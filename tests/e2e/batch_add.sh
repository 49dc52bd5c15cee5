#!/usr/bin/env bash
# "Add to group" over a folder of good pictures and pictures it cannot make
# (too small, damaged, a 12-bit JPEG), in a mixed order, with one worker and
# with eight: every good one is added in list order, nothing is shown for
# the others until one message at the end names them, and exactly they stay
# marked (F1 again goes over them alone and names them again).
set -u
binary=${1:?usage: batch_add.sh path/to/vimbral}
source "$(dirname "$0")/lib.bash"
e2e_each_worker_count "$0" "$@"
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics" "$home_dir"
# 4:3 like the MIVs, so nothing asks about the aspect.
good() { convert -seed "$2" -size "$3" plasma:fractal "$pics/$1"; }
cut_half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.cut" && mv "$1.cut" "$1"; }
good a_good.gif 1 160x120
convert -size 40x30 xc:green "$pics/b_tiny.gif"
good c_good.gif 2 96x72
good d_cut.gif 3 320x240
cut_half "$pics/d_cut.gif"
good e_good.jpg 4 640x480
# A 12-bit JPEG as far as the library can tell: an extended frame header
# saying 12 bits a sample (it refuses such a file at that header).
good f_deep.jpg 5 200x150
frame=$(LC_ALL=C grep -obUaP '\xff\xc0' "$pics/f_deep.jpg" | head -1 | cut -d: -f1)
printf '\xc1' | dd of="$pics/f_deep.jpg" bs=1 seek=$((frame + 1)) conv=notrunc 2>/dev/null
printf '\x0c' | dd of="$pics/f_deep.jpg" bs=1 seek=$((frame + 4)) conv=notrunc 2>/dev/null
convert -size 60x45 xc:red "$pics/g_tiny.jpg"
good h_good.jpg 6 800x600
good i_cut.png 7 400x300
cut_half "$pics/i_cut.png"
good j_good.png 8 200x150
# An empty "gray" 72 x 54 group, opened at start.
e2e_group_file "$home_dir/batch.grp" 72 54 0

names_in() {
    local n i
    n=$((($(stat -c %s "$home_dir/batch.grp") - 40) / E2E_GRAY_RECORD))
    for ((i = 0; i < n; ++i)); do
        dd if="$home_dir/batch.grp" bs=1 skip=$((40 + i * E2E_GRAY_RECORD)) count=12 2>/dev/null |
            tr -d '\0'
        echo
    done
}

E2E_CWD=$pics e2e_start "$binary"
e2e_wait_for "a_good   gif" 10 || e2e_fail "the pictures are not listed"
message="5 PICs not added: b_tiny.gif, d_cut.gif, f_deep.jpg, g_tiny.jpg, i_cut.png"
(while :; do e2e_screen >>"$E2E_DIR/screens"; sleep 0.02; done) &
watcher=$!
e2e_step F4 F1
e2e_wait_for "$message" 60 || e2e_fail "no message at the end naming the five"
kill "$watcher"
wait "$watcher" 2>/dev/null
for told in "Picture too small" "Can't read" "precision"; do
    ! grep -qF "$told" "$E2E_DIR/screens" || e2e_fail "\"$told\" was shown during the batch"
done
want=$(printf '%s\n' a_good.gif c_good.gif e_good.jpg h_good.jpg j_good.png)
[ "$(names_in)" = "$want" ] || e2e_fail "the group holds $(names_in | tr '\n' ' ')"
e2e_step Enter
e2e_wait_for "j_good   png•none" 10 || e2e_fail "the MIV panel does not list j_good.png"

# The marks left are the five: F1 goes over them alone.
e2e_step F1
e2e_wait_for "$message" 30 || e2e_fail "F1 again did not name the same five"
e2e_step Enter
[ "$(names_in)" = "$want" ] || e2e_fail "F1 again added $(names_in | tr '\n' ' ')"

# One of them alone: the JPEG library's own message.
e2e_step F5 Down Down Down Down Down Down F1
e2e_wait_for "Unsupported JPEG data precision 12" 10 || e2e_fail "f_deep.jpg alone was not refused"
e2e_step Enter
e2e_quit
echo "PASS: a batch goes past what it cannot make with $E2E_WORKERS workers"
