#!/usr/bin/env bash
# "Add to group" in a real terminal: a group made with F1 in the group panel,
# PICs marked with Ins and added with F1 (the aspect question, the
# "Resizing" window, the MIV rows), a picture too small among them and
# alone, a full group, and the group files' lengths on disk.
set -u
binary=${1:?usage: pic_add.sh path/to/vimbral}
source "$(dirname "$0")/lib.bash"
e2e_each_worker_count "$0" "$@"
e2e_need_tmux
e2e_need_convert
e2e_need_corpus
corpus="$E2E_CORPUS/jpeg"

pics="$E2E_DIR/pics"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics" "$home_dir"
# Another aspect than the MIVs', and enough random pixels to take a while.
convert -size 4000x2000 xc: +noise Random -colors 256 "$pics/wide.gif"
convert -size 96x72 xc:gray50 "$pics/mid.gif"
convert -size 40x30 xc:green "$pics/tiny.gif"
cp "$corpus/hopper.jpg" "$pics/photo.jpg"
chmod u+w "$pics/photo.jpg"

# full.grp: a "gray" 72 x 54 group that already holds 400 MIVs.
{
    printf 'KWZVL\0\0\0\x48\x36\x03\x03\0\0\0\x80\x80\x80\x90\x01'
    head -c 20 /dev/zero
} >"$E2E_DIR/header"
{
    printf 'old.gif\0\0\0\0\0\0OLD\0\0\0\0\0\0\0\0\0\x48\x36\x64\0\x50\0'
    head -c $((10 + 72 * 54)) /dev/zero
} >"$E2E_DIR/record"
cp "$E2E_DIR/header" "$home_dir/full.grp"
for ((i = 0; i < 400; ++i)); do cat "$E2E_DIR/record"; done >>"$home_dir/full.grp"
full_length=$(e2e_group_size 400)
[ "$(stat -c %s "$home_dir/full.grp")" = "$full_length" ] || e2e_fail "full.grp not made right"

length_of() {
    stat -c %s "$home_dir/$1" 2>/dev/null
}
# wait_length FILE LENGTH: the file reaches LENGTH within 30 seconds.
wait_length() {
    local i
    for ((i = 0; i < 600; ++i)); do
        [ "$(length_of "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    e2e_fail "$1 is $(length_of "$1") bytes, not $2"
}

e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
e2e_wait_for "PICS  " 5 || e2e_fail "the start directory does not list PICS"

# The group panel is two panels to the right: F1 makes the group "test".
e2e_step Tab Tab
e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
e2e_new_group test
e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog for the new group"
e2e_step Enter
wait_length test.grp 40
e2e_wait_for "TEST    " 5 || e2e_fail "the group panel does not list TEST"
# FULL is listed first and stays open; select TEST (its MIV list is empty).
e2e_step Down IC
e2e_wait_until e2e_no_text "old      gif" || e2e_fail "Ins did not select TEST"

# Back to the PIC panel and into the pictures.
e2e_step Tab
e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not go back to the PIC panel"
e2e_step Down Down Enter
e2e_wait_for "mid      gif" 5 || e2e_fail "Enter on PICS did not list the pictures"

# Ins on wide.gif (it moves down to the next row) and on photo.jpg; F1.
# Rows: .., mid.gif, tiny.gif, wide.gif, photo.jpg.
e2e_step Down Down Down IC IC
e2e_step Up Up
e2e_step F1
e2e_wait_for "Keep aspect ratio for wide.gif?" 10 || e2e_fail "no aspect question for wide.gif"
# The progress window is up for a moment only: look at the screen often.
(while :; do e2e_screen >>"$E2E_DIR/screens"; sleep 0.01; done) &
watcher=$!
e2e_step Enter
e2e_wait_for "Keep aspect ratio for photo.jpg?" 60 || e2e_fail "no aspect question for photo.jpg"
e2e_step Enter
kill "$watcher"
wait "$watcher" 2>/dev/null
grep -qF "Resizing wide.gif" "$E2E_DIR/screens" || e2e_fail "no Resizing window for wide.gif"
wait_length test.grp $(e2e_group_size 2)
e2e_wait_for "photo    jpg•none" 30 || e2e_fail "the MIV panel does not list photo.jpg"
screen=$(e2e_screen)
grep -qF "wide     gif•none" <<<"$screen" || e2e_fail "no MIV row for wide.gif"
grep -qF "photo    jpg•none" <<<"$screen" || e2e_fail "no MIV row for photo.jpg"

# Ins on mid.gif and tiny.gif (the cursor is on tiny.gif), F1: mid.gif goes
# in, tiny.gif is gone past and named at the end; F1 on it alone says why.
e2e_step Up IC IC F1
e2e_wait_for "1 PIC not added: tiny.gif" 30 || e2e_fail "tiny.gif was not named at the end"
e2e_step Enter
wait_length test.grp $(e2e_group_size 3)
e2e_wait_for "mid      gif•none" 10 || e2e_fail "no MIV row for mid.gif"
e2e_step F1
e2e_wait_for "Picture too small: tiny.gif" 30 || e2e_fail "tiny.gif alone was not refused"
e2e_step Enter
sleep 0.3
[ "$(length_of test.grp)" = $(e2e_group_size 3) ] || e2e_fail "more was added after the refusal"
e2e_step F5

# The full group: select it in the group panel, then F1 says "Group full".
e2e_step Tab Tab
e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
e2e_step Up IC
e2e_wait_for "old      gif•OLD" 5 || e2e_fail "Ins did not select FULL"
e2e_step Tab
e2e_wait_for "Add to group" 5 || e2e_fail "not back in the PIC panel"
e2e_step F1
e2e_wait_for "Group full" 10 || e2e_fail "no Group full message"
e2e_step Enter
sleep 0.2
[ "$(length_of full.grp)" = "$full_length" ] || e2e_fail "full.grp changed"
[ "$(length_of test.grp)" = $(e2e_group_size 3) ] || e2e_fail "test.grp changed"

e2e_quit
echo "PASS: adding PICs to groups with $E2E_WORKERS workers"
