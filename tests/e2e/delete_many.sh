#!/usr/bin/env bash
# A large "Delete PICs" near the end of a long list: of 49 GIFs the last 20
# are marked and deleted with " All"; the list then fills its 18 rows with
# the cursor on the last entry, not one entry above 17 blank rows.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: delete_many.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
mkdir -p "$pics"
convert -size 20x20 xc:red "$pics/g00.gif"
for ((i = 1; i < 49; ++i)); do
    cp "$pics/g00.gif" "$pics/$(printf 'g%02d.gif' "$i")"
done

# The 18 rows of the PIC list.
pic_rows() {
    e2e_screen | sed -n 's/^║║\([^║]*\)║.*/\1/p' | sed -n '4,21p'
}

E2E_CWD="$pics" e2e_start "$binary"
e2e_wait_for "g16      gif" 10 || e2e_fail "the GIFs are not listed"
# "..", then g00..g48: the cursor to g29, Ins on it and the 19 after it.
e2e_keys -N 30 Down
sleep 0.5
e2e_keys -N 20 Insert
e2e_wait_for "g48      gif" 10 || e2e_fail "the list did not reach g48"
sleep 0.5
e2e_step F8
e2e_wait_for "Delete g29.gif?" 5 || e2e_fail "F8 did not ask about g29.gif"
e2e_step Down Enter
pics_left() { [ "$(ls "$pics" | wc -l)" = "$1" ]; }
gif_rows() { [ "$(pic_rows | grep -c 'gif')" = "$1" ]; }
e2e_wait_until pics_left 29 || e2e_fail "not 20 GIFs deleted: $(ls "$pics" | wc -l) left"
e2e_wait_until gif_rows 18 || e2e_fail "the list does not fill its 18 rows"
[ "$(pic_rows | tail -1 | tr -s ' ' | cut -d' ' -f1)" = g28 ] || e2e_fail "g28 is not on the last row"

e2e_quit
echo "PASS: a large deletion leaves a full list"
