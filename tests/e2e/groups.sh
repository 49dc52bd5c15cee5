#!/usr/bin/env bash
# Groups from end to end in a real terminal: a new group made in the group
# panel, three pictures added from the PIC panel, MIVs moved and deleted in
# the MIV panel, the group modified, inspected, shown and a page saved as a
# Targa file. The group file and the Targa file are checked on disk.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: groups.sh path/to/vimbral}
e2e_need_tmux
# A directory whose name is a valid 8.3 name is seen as itself. Under a name
# that needs an alias (vimbral-e2e-...) the program's paths would change
# meaning whenever other tests add or remove similar names in /tmp.
rm -rf "$E2E_DIR"
E2E_DIR=$(mktemp -d /tmp/vgXXXXXX)
command -v convert >/dev/null || e2e_fail "ImageMagick (convert) is needed to make the pictures"

home="$E2E_DIR/home/.local/share/vimbral"
group="$home/grp1.grp"
record=$E2E_GRAY_RECORD

convert -size 100x80 xc:red "$E2E_DIR/a.gif"
convert -size 100x80 xc:lime "$E2E_DIR/b.gif"
convert -size 100x80 xc:blue "$E2E_DIR/c.gif"

# The first letter of every record's pic_name, in file order.
records() {
    local size n i
    size=$(stat -c %s "$group")
    n=$(((size - 40) / record))
    for ((i = 0; i < n; ++i)); do
        dd if="$group" bs=1 skip=$(e2e_group_size "$i") count=1 2>/dev/null
    done
}

# header_bytes FROM COUNT: the header bytes as decimal numbers.
header_bytes() {
    od -A n -t u1 -j "$1" -N "$2" "$group" | tr -s ' ' | sed 's/^ //; s/ $//'
}

size_is() { e2e_size_is "$group" "$1"; }
records_are() { [ "$(records)" = "$1" ]; }

e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"

# A new group: F1 in the group panel, a name, Enter, Enter.
e2e_keys Left
e2e_wait_for "New group" 5 || e2e_fail "Left did not reach the group panel"
e2e_keys F1
e2e_wait_for "New group name?" 5 || e2e_fail "F1 did not ask for a name"
e2e_keys g r p 1 Enter
e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog after the name"
e2e_keys Enter
e2e_wait_until size_is 40 || e2e_fail "no 40-byte group file"
[ "$(header_bytes 0 5)" = "75 87 90 86 76" ] || e2e_fail "no group magic"
[ "$(header_bytes 6 14)" = "0 0 72 54 3 3 0 0 0 128 128 128 0 0" ] ||
    e2e_fail "new group header: $(header_bytes 6 14)"
# Listed in the group panel and named above the MIV panel.
e2e_wait_until eval '[ "$(e2e_screen | sed -n 3p | grep -o GRP1 | wc -l)" = 2 ]' ||
    e2e_fail "the new group is not listed and open"

# Three MIVs: all pictures marked in the PIC panel and added.
e2e_keys Right
e2e_wait_for "Add to group" 5 || e2e_fail "Right did not reach the PIC panel"
e2e_keys F4 F1
for name in a b c; do
    e2e_wait_for "Keep aspect ratio for $name.gif?" 10 || e2e_fail "no question for $name.gif"
    e2e_keys Enter
done
e2e_wait_until size_is $(e2e_group_size 3) || e2e_fail "three MIVs were not added"
records_are abc || e2e_fail "records after adding: $(records)"
e2e_wait_for "c        gif" 5 || e2e_fail "the MIV panel does not list the new MIVs"

# Move: a marked, the cursor on c, F2 puts a at c's place.
e2e_keys Right
e2e_wait_for "Move selected" 5 || e2e_fail "Right did not reach the MIV panel"
e2e_keys Insert Down F2
e2e_wait_until records_are bca || e2e_fail "records after the move: $(records)"
size_is $(e2e_group_size 3) || e2e_fail "the move changed the file's length"

# Delete: the MIV under the cursor (a), answered Yes.
e2e_keys F8
e2e_wait_for "Delete a.gif?" 5 || e2e_fail "F8 did not ask"
e2e_keys Up Enter
e2e_wait_until size_is $(e2e_group_size 2) || e2e_fail "the MIV was not deleted"
records_are bc || e2e_fail "records after the deletion: $(records)"
[ "$(header_bytes 18 2)" = "2 0" ] || e2e_fail "MIV count after the deletion"

# Modify: the width row is locked, the X displacement is not.
e2e_keys Right
e2e_wait_for "Select group" 5 || e2e_fail "Right did not reach the group panel"
e2e_keys F2
e2e_wait_for "MIVs width" 5 || e2e_fail "F2 opened no dialog"
e2e_keys Right Down Down Right Enter
e2e_wait_until e2e_no_text "MIVs width" || e2e_fail "the dialog did not close"
[ "$(header_bytes 6 14)" = "0 0 72 54 4 3 0 0 0 128 128 128 2 0" ] ||
    e2e_fail "modified header: $(header_bytes 6 14)"
records_are bc || e2e_fail "records after modifying: $(records)"

# Information box.
e2e_keys F3
e2e_wait_for "Group information" 5 || e2e_fail "F3 showed nothing"
e2e_screen | grep -qF "MIVs X dispalcement                      2" || e2e_fail "info: displacement"
e2e_screen | grep -qF "Number of MIVs                           2" || e2e_fail "info: count"
e2e_keys x
e2e_wait_until e2e_no_text "Group information" || e2e_fail "the information box stayed"

# Show the group; F9 saves the page, ESC ends the show.
e2e_keys Enter
e2e_wait_until e2e_no_text "VIMBRAL v1.0" || e2e_fail "Enter did not show the group"
e2e_keys F9
e2e_wait_until test -s "$home/vl00.tga" || e2e_fail "F9 wrote no Targa file"
e2e_keys Escape
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the show"
geometry=$(identify -format '%wx%h' "$home/vl00.tga" 2>/dev/null)
[ "$geometry" = 320x200 ] || e2e_fail "the Targa page is '$geometry', not 320x200"

e2e_quit
echo "PASS: groups made, filled, reordered, changed, shown and saved"
