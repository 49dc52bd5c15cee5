#!/usr/bin/env bash
# "Add to group" with many workers making MIVs ahead: a batch of photos is
# added in list order, ESC in the middle keeps what was appended and the
# marks of the rest, and on a full disk each failed append says so and
# keeps its PIC's mark.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: add_workers.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
: "${E2E_WORKERS:=8}"

pics="$E2E_DIR/pics"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics/few" "$home_dir"
# Noise makes the library work: each photo takes a while to make.
convert -size 4000x3000 xc: +noise Random -quality 90 "$pics/p00.jpg"
for ((i = 1; i < 40; ++i)); do cp "$pics/p00.jpg" "$pics/$(printf 'p%02d.jpg' $i)"; done
for ((i = 0; i < 8; ++i)); do
    convert -size 640x480 "plasma:fractal" -seed $i "$pics/few/$(printf 'f%d.jpg' $i)"
done

# The groups live on a small disk of their own, when one can be mounted.
small_disk=0
if mount -t tmpfs -o size=1m tmpfs "$home_dir" 2>/dev/null; then
    small_disk=1
    trap 'e2e_tmux kill-server 2>/dev/null; umount -l "$home_dir"; rm -rf "$E2E_DIR"' EXIT
fi

length_of() {
    stat -c %s "$home_dir/$1" 2>/dev/null || echo 0
}
records_in() {
    echo $((($(length_of "$1") - 40) / E2E_GRAY_RECORD))
}
# The PIC names of a group's records, one a line.
names_in() {
    local n i
    n=$(records_in "$1")
    for ((i = 0; i < n; ++i)); do
        dd if="$home_dir/$1" bs=1 skip=$((40 + i * E2E_GRAY_RECORD)) count=12 2>/dev/null |
            tr -d '\0'
        echo
    done
}
# new_group NAME N: made in the group panel as its Nth group and selected,
# back in the PIC panel.
new_group() {
    e2e_step Tab Tab
    e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
    e2e_new_group "$1"
    e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog for $1"
    e2e_step Enter
    e2e_wait_until e2e_size_is "$home_dir/$1.grp" 40 || e2e_fail "$1.grp was not made"
    # The new group is the last one listed; the cursor is on the first.
    local i
    for ((i = 1; i < $2; ++i)); do e2e_step Down; done
    e2e_step IC
    e2e_wait_for "│$(printf '%*s' $(((25 - ${#1}) / 2)) '')${1^^} " 5 || e2e_fail "Ins did not select $1"
    e2e_step Tab
    e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not go back to the PIC panel"
}

E2E_CWD=$pics e2e_start "$binary"
e2e_wait_for "p00      jpg" 10 || e2e_fail "the photos are not listed"
new_group batch 1

# All 40 photos, and ESC once a few are in.
e2e_step F4 F1
e2e_wait_for "Resizing p0" 10 || e2e_fail "no Resizing window"
for ((i = 0; i < 200 && $(records_in batch.grp) < 3; ++i)); do sleep 0.02; done
e2e_step Escape
sleep 1
kept=$(records_in batch.grp)
sleep 0.5
[ "$(records_in batch.grp)" = "$kept" ] || e2e_fail "MIVs were still added after ESC"
((kept >= 3 && kept < 40)) || e2e_fail "$kept MIVs after ESC"
[ "$(length_of batch.grp)" = "$(e2e_group_size "$kept")" ] || e2e_fail "batch.grp is not whole"

# The marks are left on the rest: F1 adds them, and every photo is there
# once, in list order.
e2e_step F1
e2e_wait_until e2e_size_is "$home_dir/batch.grp" "$(e2e_group_size 40)" ||
    e2e_fail "the rest was not added: $(records_in batch.grp) MIVs"
expected=$(for ((i = 0; i < 40; ++i)); do printf 'p%02d.jpg\n' $i; done)
[ "$(names_in batch.grp)" = "$expected" ] || e2e_fail "the MIVs are not in list order"
e2e_wait_for "p00      jpg•none" 10 || e2e_fail "the MIV panel does not list p00.jpg"

if [ "$small_disk" = 1 ]; then
    # Room for three records of the new group, no more: its header has a
    # page already, and three records need two more.
    new_group few 2
    free=$(df --output=avail -B1 "$home_dir" | tail -1)
    head -c $((free - 2 * 4096)) /dev/zero >"$home_dir/filler"
    e2e_step Home Down Enter
    e2e_wait_for "f7       jpg" 5 || e2e_fail "Enter on FEW did not list its pictures"
    e2e_step F4 F1
    for ((i = 0; i < 5; ++i)); do
        e2e_wait_for "Can't update group" 30 || e2e_fail "no message for failed append $i"
        e2e_step Enter
    done
    sleep 0.5
    e2e_no_text "Can't update group" || e2e_fail "more messages than failed appends"
    [ "$(names_in few.grp)" = $'f0.jpg\nf1.jpg\nf2.jpg' ] || e2e_fail "few.grp: $(names_in few.grp)"
    [ "$(length_of few.grp)" = "$(e2e_group_size 3)" ] || e2e_fail "few.grp is not whole"
    # Room again: F1 adds what the marks show.
    rm "$home_dir/filler"
    e2e_step F1
    e2e_wait_until e2e_size_is "$home_dir/few.grp" "$(e2e_group_size 8)" ||
        e2e_fail "the marked pictures were not added after the disk had room"
    [ "$(names_in few.grp)" = "$(printf 'f%d.jpg\n' 0 1 2 3 4 5 6 7 | head -c -1)" ] ||
        e2e_fail "few.grp: $(names_in few.grp)"
else
    echo "no tmpfs could be mounted: the full disk is not tried"
fi

e2e_quit
echo "PASS: adding with $E2E_WORKERS workers"
