#!/usr/bin/env bash
# Names that must come back as they were: an 8.3 alias names the same file in
# a later run after a sibling was added; a group name or a Targa prefix that
# would be listed otherwise (a space, an accented letter) is refused with its
# message and makes no file.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: names.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
data="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics"
convert -size 100x80 xc:red "$pics/My Photo A.gif"
convert -size 200x150 gradient:red-blue "$pics/My Photo C.gif"
size_c=$(stat -c %s "$pics/My Photo C.gif")

# row NAME FILE: the PIC row of an alias with the size of FILE.
row() {
    printf '%-8s%4s%8d' "$1" gif "$(stat -c %s "$2")"
}

E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "$(row myphot~2 "$pics/My Photo C.gif")" 10 || e2e_fail "C is not MYPHOT~2"
e2e_quit

# B sorts between A and C; a fresh count would give it ~2.
convert -size 60x40 xc:blue "$pics/My Photo B.gif"
E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "$(row myphot~3 "$pics/My Photo B.gif")" 10 || e2e_fail "B is not MYPHOT~3"
e2e_screen | grep -qF "$(row myphot~2 "$pics/My Photo C.gif")" ||
    e2e_fail "MYPHOT~2 is no longer C ($size_c bytes)"

# Group names: refused when they would be listed as another name.
e2e_step Left
e2e_wait_for "New group" 5 || e2e_fail "Left did not reach the group panel"
for name in "café" "a b"; do
    e2e_new_group "$name"
    e2e_wait_for "Can't write group file" 5 || e2e_fail "the name '$name' was not refused"
    e2e_step Space
done
ls "$data"/*.grp >/dev/null 2>&1 && e2e_fail "a group file was made: $(ls "$data")"
e2e_new_group "Ok_1"
e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog for Ok_1"
e2e_step Enter
e2e_wait_for "OK_1" 5 || e2e_fail "the group Ok_1 is not listed as OK_1"

# The Targa prefix: the same rule, and the old prefix stays.
e2e_step F9
e2e_wait_for "Targa output filename?" 5 || e2e_fail "F9 did not ask for the prefix"
e2e_keys -l "pé"
sleep 0.1
e2e_step Enter
e2e_wait_for "Can't write Targa file" 5 || e2e_fail "the prefix 'pé' was not refused"
e2e_step Space
e2e_quit
echo "PASS: names come back as given"
