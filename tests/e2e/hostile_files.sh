#!/usr/bin/env bash
# Files set against the program. In the Targa directory a dangling link
# vl00.tga and a FIFO vl01.tga: F9 writes vl02.tga, nothing outside the
# directory, and does not hang; with every number taken and vl99.tga a link
# to another file, F9 says it cannot write and that file stays as it was. A
# small progressive JPEG declaring 65500 x 65500 is refused at once with a
# message. A group whose header counts 400 MIVs but holds 3 lists 3, and
# deleting one makes the file one record shorter.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: hostile_files.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
rm -rf "$E2E_DIR"
E2E_DIR=$(mktemp -d /tmp/vhXXXXXX) # an 8.3 name, as in groups.sh

home="$E2E_DIR/home/.local/share/vimbral"
out="$E2E_DIR/out"
mkdir -p "$home" "$out" "$E2E_DIR/pics"
printf '\1\1\1\1\1\1\1' >"$home/setup.vl"
page=$((18 + 768 + 320 * 200))


# Shows the open group (Enter in the group panel), presses F9 at the page's end.
show_and_save() {
    e2e_keys Enter
    e2e_wait_until e2e_no_text "VIMBRAL v1.0" || e2e_fail "Enter did not show the group"
    sleep 0.3
    e2e_keys F9
}

# --- Targa names taken by a link and a FIFO
e2e_group_file "$home/one.grp" 72 54 1
ln -s "$E2E_DIR/outside.tga" "$out/vl00.tga"
mkfifo "$out/vl01.tga"
e2e_start "$binary" -t "C:${out//\//\\}"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
e2e_step Left
e2e_wait_for "New group" 5 || e2e_fail "Left did not reach the group panel"
show_and_save
e2e_wait_until test -s "$out/vl02.tga" || e2e_fail "F9 wrote no vl02.tga"
e2e_keys Escape
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after F9"
[ "$(stat -c %s "$out/vl02.tga")" = $page ] || e2e_fail "vl02.tga is not a whole page"
[ ! -e "$E2E_DIR/outside.tga" ] || e2e_fail "F9 wrote through the link vl00.tga"
[ -p "$out/vl01.tga" ] || e2e_fail "the FIFO vl01.tga is gone"

# Every number taken, vl99.tga a link to a file that is not the program's.
for ((n = 3; n <= 98; ++n)); do
    echo old >"$out/vl$(printf %02d $n).tga"
done
echo mine >"$E2E_DIR/victim"
ln -s "$E2E_DIR/victim" "$out/vl99.tga"
show_and_save
e2e_wait_for "Can't write Targa file" 10 || e2e_fail "F9 over a link did not fail"
e2e_keys Enter
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the failure"
[ "$(cat "$E2E_DIR/victim")" = mine ] || e2e_fail "F9 wrote through the link vl99.tga"

# --- A progressive JPEG whose frame declares 65500 x 65500
convert -size 16x16 gradient:red-blue -interlace Plane "$E2E_DIR/pics/huge.jpg"
sof=$(LC_ALL=C grep -obUaP '\xff\xc2' "$E2E_DIR/pics/huge.jpg" | head -1 | cut -d: -f1)
[ -n "$sof" ] || e2e_fail "convert made no progressive JPEG"
printf '\xff\xdc\xff\xdc' | dd of="$E2E_DIR/pics/huge.jpg" bs=1 seek=$((sof + 5)) conv=notrunc 2>/dev/null
E2E_CWD="$E2E_DIR/pics" e2e_start "$binary"
e2e_wait_for "huge     jpg" 10 || e2e_fail "huge.jpg is not listed"
e2e_step Down Enter
e2e_wait_for "Picture too big: " 10 || e2e_fail "the picture was not refused"
e2e_screen | grep -qiF "Picture too big: huge.jpg" || e2e_fail "the message does not name the picture"
e2e_keys Enter
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the message"

# --- A header counting 400 MIVs over 3 records
rm -f "$home/one.grp"
e2e_group_file "$home/over.grp" 72 54 3 400
e2e_start "$binary"
e2e_wait_for "m02      gif" 10 || e2e_fail "the group's MIVs are not listed"
e2e_step Left F3
e2e_wait_for "Number of MIVs                           3" 5 || e2e_fail "the group does not count 3 MIVs"
e2e_step x Left F8
e2e_wait_for "Delete m00.gif?" 5 || e2e_fail "F8 did not ask"
e2e_keys Up Enter
size_is() { e2e_size_is "$home/over.grp" "$1"; }
e2e_wait_until size_is $(e2e_group_size 2) ||
    e2e_fail "after the deletion the file is $(stat -c %s "$home/over.grp") bytes"
[ "$(od -A n -t u2 -j 18 -N 2 "$home/over.grp" | tr -d ' ')" = 2 ] || e2e_fail "the count is not 2"
echo "PASS: links, a FIFO, a huge JPEG and an over-counted group met safely"
