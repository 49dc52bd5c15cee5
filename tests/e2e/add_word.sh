#!/usr/bin/env bash
# "vimbral add" from end to end, with no terminal. A tree of 300 pictures of
# every kind in nested folders, too-small and damaged ones among them, gives
# the records the panels make of the same pictures (F4 and F1 in each folder
# in a real terminal, in the same order), names the refused ones on
# standard error and ends with status 1; 900 pictures with --split fill
# three groups in order; SIGINT mid-run leaves a whole group and status 2;
# bad command lines end with status 2 and write nothing; on a terminal the
# progress shows.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: add_word.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
for tool in cwebp heif-enc avifenc; do
    command -v $tool >/dev/null || e2e_skip "$tool is not installed (scripts/deps test)"
done

home="$E2E_DIR/home/.local/share/vimbral"
tree="$E2E_DIR/tree"
mkdir -p "$home" "$E2E_DIR/made"
# "Keep aspect ratio" Yes: the panels ask nothing, and add takes the setup's.
printf '\1\1\1\1\1\1\1' >"$home/setup.vl"

# Originals of every kind and several shapes, made once.
made="$E2E_DIR/made"
for i in 0 1 2 3 4; do
    size=$((160 + 40 * i))x$((120 + (i % 3) * 40))
    convert -seed $i -size "$size" plasma:fractal -depth 8 PNG24:"$made/o$i.png"
    convert "$made/o$i.png" "$made/o$i.gif"
    convert "$made/o$i.png" -quality 90 $([ $i = 3 ] && echo -interlace Plane) "$made/o$i.jpg"
    if [ $i = 2 ]; then
        convert "$made/o$i.png" -colors 200 PNG8:"$made/p$i.png"
    else
        cp "$made/o$i.png" "$made/p$i.png"
    fi
    cwebp -quiet -q 80 "$made/o$i.png" -o "$made/o$i.webp"
    heif-enc -q 80 "$made/o$i.png" -o "$made/o$i.heic" >/dev/null
    avifenc -s 10 "$made/o$i.png" "$made/o$i.avif" >/dev/null
done
convert "$made/o1.png" -colorspace Gray -quality 90 "$made/g1.jpg"
kinds=(gif jpg png webp heic avif)
# source KIND I: an original of that kind.
source_of() {
    case $1 in
    png) echo "$made/p$(($2 % 5)).png" ;;
    jpg) [ $(($2 % 7)) = 6 ] && echo "$made/g1.jpg" || echo "$made/o$(($2 % 5)).jpg" ;;
    *) echo "$made/o$(($2 % 5)).$1" ;;
    esac
}

# The folders, in the order add goes through them: a folder's own pictures,
# then its subfolders in name order, each the same way.
folders=(. d1 d1/x d2 d2/y)
bad_total=0
n=0
for f in "${folders[@]}"; do
    mkdir -p "$tree/$f"
    for ((k = 0; k < 58; ++k)); do
        kind=${kinds[$((k % 6))]}
        case $((k % 4)) in
        0) name="Photo $n.$kind" ;;
        1) name="img_$n.$kind" ;;
        2) name="p$n.$kind" ;;
        3) name="Summer holiday $n.$kind" ;;
        esac
        cp "$(source_of "$kind" $n)" "$tree/$f/$name"
        n=$((n + 1))
    done
    # Two it cannot make in every folder, and more in some.
    convert -size 40x30 xc:red "$tree/$f/tiny $n.png"
    head -c 900 "$made/o1.gif" >"$tree/$f/cut $n.gif"
    bad_total=$((bad_total + 2))
done
convert -size 60x200 xc:blue "$tree/d1/narrow.jpg"
: >"$tree/d1/x/empty.webp"
head -c 300 "$made/o2.heic" >"$tree/d2/broken.heic"
# A 12-bit JPEG as the library sees it: an extended frame header of 12 bits.
cp "$made/o4.jpg" "$tree/d2/y/deep.jpg"
frame=$(LC_ALL=C grep -obUaP '\xff\xc0' "$tree/d2/y/deep.jpg" | head -1 | cut -d: -f1)
printf '\xc1' | dd of="$tree/d2/y/deep.jpg" bs=1 seek=$((frame + 1)) conv=notrunc 2>/dev/null
printf '\x0c' | dd of="$tree/d2/y/deep.jpg" bs=1 seek=$((frame + 4)) conv=notrunc 2>/dev/null
bad_total=$((bad_total + 4))
good_total=$n
[ $((good_total + bad_total)) -ge 300 ] || e2e_fail "only $((good_total + bad_total)) pictures"

# A "color" group of 100 x 75 MIVs, its header written here, for the panels.
{
    printf 'KWZVL\0\1\0\x64\x4b\3\3\0\0\0\x80\x80\x80\0\0'
    head -c 20 /dev/zero
} >"$home/panel.grp"
record=$((41 + 2 * 100 * 75))
records_in() { echo $((($(stat -c %s "$home/$1.grp") - 40) / record)); }

# --- The panels: F4 and F1 in each folder, in add's order.
E2E_COLUMNS=80 E2E_ROWS=25 E2E_CWD=$tree e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
done_so_far=0
# add_here GOOD BAD: F4 F1 in the folder listed, GOOD pictures added, and
# the message at the end naming BAD of them.
add_here() {
    done_so_far=$((done_so_far + $1))
    e2e_step F4 F1
    e2e_wait_for "$2 PICs not added" 60 || e2e_fail "no message naming $2 pictures"
    [ "$(records_in panel)" = $done_so_far ] || e2e_fail "panel.grp holds $(records_in panel)"
    e2e_step Enter
}
# Rows of a folder: "..", then its subfolders.
add_here 58 2
e2e_step Down Enter # d1
e2e_wait_for "\\TREE\\D1║" 5 || e2e_fail "not in d1"
add_here 58 3
e2e_step Down Enter # d1/x
e2e_wait_for "\\D1\\X║" 5 || e2e_fail "not in d1/x"
add_here 58 3
e2e_step Enter # back to d1, the cursor on x
e2e_wait_for "\\TREE\\D1║" 5 || e2e_fail "not back in d1"
e2e_step Up Enter # back up, the cursor on d1
e2e_wait_for "\\TREE║" 5 || e2e_fail "not back at the top"
e2e_step Down Enter # d2
e2e_wait_for "\\TREE\\D2║" 5 || e2e_fail "not in d2"
add_here 58 3
e2e_step Down Enter # d2/y
e2e_wait_for "\\D2\\Y║" 5 || e2e_fail "not in d2/y"
add_here 58 3
e2e_quit

# No terminal from here on.
run() {
    env -u VIMBRAL_GRAPHICS HOME="$E2E_DIR/home" XDG_DATA_HOME= "$binary" "$@" </dev/null \
        >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    echo $? >"$E2E_DIR/code"
}
code() { cat "$E2E_DIR/code"; }

# --- The same tree through add: the same records, the refused ones named.
run add cli "$tree" --type color --size 100x75
[ "$(code)" = 1 ] || e2e_fail "add ended with $(code): $(cat "$E2E_DIR/err")"
[ "$(cat "$E2E_DIR/out")" = CLI ] || e2e_fail "standard output: $(cat "$E2E_DIR/out")"
[ "$(records_in cli)" = "$good_total" ] || e2e_fail "cli.grp holds $(records_in cli)"
cmp -s <(tail -c +41 "$home/panel.grp") <(tail -c +41 "$home/cli.grp") ||
    e2e_fail "the records differ from the panels' ($(cmp <(tail -c +41 "$home/panel.grp") \
        <(tail -c +41 "$home/cli.grp")))"
[ "$(grep -c . "$E2E_DIR/err")" = "$bad_total" ] || e2e_fail "standard error: $(cat "$E2E_DIR/err")"
for line in "$tree/d1/narrow.jpg: Picture too small: narrow.jpg" \
    "$tree/d1/x/empty.webp: " "$tree/d2/broken.heic: " "$tree/tiny 58.png: Picture too small: tiny58~1.png" \
    "$tree/d2/y/deep.jpg: Unsupported JPEG data precision 12"; do
    grep -qF "vimbral add: $line" "$E2E_DIR/err" || e2e_fail "no \"$line\" in: $(cat "$E2E_DIR/err")"
done
# Added again, the existing group keeps its settings and grows.
run add CLI "$tree/d1/x/p118.png"
[ "$(code)" = 0 ] || e2e_fail "add of one picture ended with $(code): $(cat "$E2E_DIR/err")"
[ "$(records_in cli)" = $((good_total + 1)) ] || e2e_fail "cli.grp did not grow by one"

# --- 900 pictures with --split: three groups, in order.
mkdir -p "$E2E_DIR/many"
convert -seed 9 -size 96x72 plasma:fractal "$made/small.gif"
for ((i = 0; i < 900; ++i)); do cp "$made/small.gif" "$E2E_DIR/many/$(printf 'm%03d.gif' $i)"; done
gray=$((41 + 72 * 54))
name_of() { # GROUP N: the picture name of record N
    dd if="$home/$1.grp" bs=1 skip=$((40 + $2 * gray)) count=12 2>/dev/null | tr -d '\0'
}
run add many "$E2E_DIR/many"
[ "$(code)" = 2 ] || e2e_fail "a full group without --split ended with $(code)"
grep -qF "group many is full (400 MIVs): 500 pictures not added" "$E2E_DIR/err" ||
    e2e_fail "standard error: $(cat "$E2E_DIR/err")"
rm "$home/many.grp"
run add many "$E2E_DIR/many" --split
[ "$(code)" = 0 ] || e2e_fail "add --split ended with $(code): $(cat "$E2E_DIR/err")"
[ "$(cat "$E2E_DIR/out" | tr '\n' ' ')" = "MANY MANY2 MANY3 " ] ||
    e2e_fail "standard output: $(cat "$E2E_DIR/out")"
for check in "many 0 m000.gif" "many 399 m399.gif" "many2 0 m400.gif" "many2 399 m799.gif" \
    "many3 0 m800.gif" "many3 99 m899.gif"; do
    set -- $check
    [ "$(name_of "$1" "$2")" = "$3" ] || e2e_fail "record $2 of $1 is $(name_of "$1" "$2")"
done
[ "$(stat -c %s "$home/many3.grp")" = $((40 + 100 * gray)) ] || e2e_fail "many3.grp is not 100 MIVs"

# --- SIGINT while it runs: a whole group, status 2.
mkdir -p "$E2E_DIR/big"
convert -size 4000x3000 xc: +noise Random -quality 90 "$made/big.jpg"
for ((i = 0; i < 60; ++i)); do cp "$made/big.jpg" "$E2E_DIR/big/$(printf 'b%02d.jpg' $i)"; done
set -m # the program gets SIGINT as from a shell's Ctrl-C, not ignored in the background
env HOME="$E2E_DIR/home" XDG_DATA_HOME= VIMBRAL_WORKERS=4 "$binary" add big "$E2E_DIR/big" \
    </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
pid=$!
set +m
# Once two MIVs are in.
for ((i = 0; i < 600; ++i)); do
    (($(stat -c %s "$home/big.grp" 2>/dev/null || echo 0) >= 40 + 2 * gray)) && break
    sleep 0.02
done
kill -INT $pid
wait $pid
status=$?
[ "$status" = 2 ] || e2e_fail "after SIGINT add ended with $status"
grep -qF "stopped (SIGINT)" "$E2E_DIR/err" || e2e_fail "standard error: $(cat "$E2E_DIR/err")"
length=$(stat -c %s "$home/big.grp")
count=$(od -A n -t u2 -j 18 -N 2 "$home/big.grp" | tr -d ' ')
[ "$length" = $((40 + count * gray)) ] || e2e_fail "big.grp is $length bytes for $count MIVs"
((count >= 2 && count < 60)) || e2e_fail "$count MIVs after SIGINT"

# --- Bad command lines: status 2, no group made.
for args in "bad" "bad $tree --type blue" "bad $tree --size 10x10" "bad $tree --size 100x"\
    "bad $tree --mode 123x45" "bad $tree --keep-aspect maybe" "bad $E2E_DIR/nothing" \
    "bad.name $tree" "cli $tree --size 80x60" "bad $tree --nope"; do
    run add $args
    [ "$(code)" = 2 ] || e2e_fail "add $args ended with $(code)"
    [ -s "$E2E_DIR/err" ] || e2e_fail "add $args said nothing"
    [ ! -e "$home/bad.grp" ] || e2e_fail "add $args made a group"
done

# --- On a terminal, the progress.
E2E_CWD=$E2E_DIR e2e_start env HOME="$E2E_DIR/home" XDG_DATA_HOME= VIMBRAL_WORKERS=2 \
    "$binary" add shown "$E2E_DIR/big"
e2e_wait_for "/60 pictures, " 30 || e2e_fail "no progress on the terminal"
e2e_screen | grep -qE "[0-9]+/60 pictures, [0-9.]+ a second, [0-9]+:[0-9]{2} left" ||
    e2e_fail "the progress line is not done, rate and time left"
e2e_wait_exit 120 >/dev/null || e2e_fail "add on the terminal did not end"
e2e_wait_for "60 of 60 pictures added" 5 || e2e_fail "no closing line on the terminal"
echo "PASS: add made the panels' records of a tree, split, stopped on SIGINT, refused bad lines"
