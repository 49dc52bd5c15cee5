#!/usr/bin/env bash
# Directories the PIC panel cannot read through, as a user whom file
# permissions bind: one that may not be listed and one removed from another
# shell still offer ".." back up; in one that may be listed but not searched,
# Enter, F3 and F1 on its pictures say why they cannot.
set -u
source "$(dirname "$0")/lib.bash"
binary=$(realpath "${1:?usage: pic_dirs.sh path/to/vimbral}")
e2e_need_tmux
e2e_need_convert
e2e_need_corpus

pics="$E2E_DIR/pics"
mkdir -p "$pics/gone" "$pics/nolist" "$pics/nosearch"
convert -size 100x80 xc:red "$pics/nolist/a.gif"
convert -size 100x80 xc:red "$pics/nosearch/a.gif"
cp "$E2E_CORPUS/jpeg/hopper.jpg" "$pics/nosearch/b.jpg"
chmod 644 "$pics/nosearch/b.jpg"
# An empty "gray" group, open from the start, for F1.
data="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$data"
{
    printf 'KWZVL\0\0\0\x48\x36\x03\x03\0\0\0\x80\x80\x80\0\0'
    head -c 20 /dev/zero
} >"$data/empty.grp"
e2e_need_unprivileged "$binary"
chmod 333 "$pics/nolist"
chmod 644 "$pics/nosearch"

# header_is NAME: the header's directory ends in \NAME.
header_is() {
    local i
    for ((i = 0; i < 100; ++i)); do
        e2e_screen | sed -n 3p | grep -qF "\\$1║" && return 0
        sleep 0.05
    done
    e2e_fail "the header does not show \\$1"
}
# The 18 rows of the PIC list.
pic_rows() {
    e2e_screen | sed -n 's/^║║\([^║]*\)║.*/\1/p' | sed -n '4,21p'
}
# up_and_back NAME: ".." is the one entry, and Enter on it goes back up.
up_and_back() {
    e2e_wait_for "..    " 5 || e2e_fail "no .. in $1"
    [ "$(pic_rows | grep -c '[^ ]')" = 1 ] || e2e_fail "$1 lists more than .."
    e2e_step Enter
    header_is PICS
}

E2E_CWD="$pics" e2e_start "${E2E_RUN[@]}"
e2e_wait_for "NOSEARCH" 10 || e2e_fail "no start screen with the three directories"

# GONE, NOLIST, NOSEARCH after "..".
e2e_step Down Enter
header_is GONE
rm -rf "$pics/gone"
e2e_step F2
e2e_wait_for "Choose new drive" 5 || e2e_fail "F2 did not offer the drives"
e2e_step Enter # the same drive lists the directory again
sleep 0.3
up_and_back GONE

e2e_step Down Enter
header_is NOLIST
up_and_back NOLIST

e2e_step Down Enter # the cursor stood on NOLIST
header_is NOSEARCH
e2e_wait_for "b        jpg" 5 || e2e_fail "NOSEARCH does not list b.jpg"
# a.gif, then b.jpg: Enter, F3 and F1 each say why.
e2e_step Down
for key in Enter F3 F1; do
    e2e_step "$key"
    e2e_wait_for "Cannot open GIF a.gif" 5 || e2e_fail "$key on a.gif said nothing"
    e2e_step Space
done
e2e_step Down
for key in Enter F3 F1; do
    e2e_step "$key"
    e2e_wait_for "Cannot open JPEG b.jpg" 5 || e2e_fail "$key on b.jpg said nothing"
    e2e_step Space
done

[ "$(stat -c %s "$data/empty.grp")" = 40 ] || e2e_fail "F1 added to the group"

e2e_quit
echo "PASS: directories that cannot be read through"
