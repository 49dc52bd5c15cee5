#!/usr/bin/env bash
# Two programs on one group, each in a tmux session of its own, each going
# on from what it listed before the other changed the group: add and add,
# add then delete, delete then add, move then add, and a deletion from a
# list the other program made out of date, which is refused with a message
# naming the group. After every step the group file holds exactly the MIVs
# it should, each once and whole, its count and length agreeing.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: two_programs.sh path/to/vimbral}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
home="$E2E_DIR/home/.local/share/vimbral"
group="$home/share.grp"
mkdir -p "$pics" "$home"
printf '\1\1\1\1\1\1\1' >"$home/setup.vl" # "Keep aspect ratio" is Yes: nothing asked
e2e_group_file "$group" 72 54 3
colours=(red green blue yellow cyan)
for i in 1 2 3 4 5; do
    convert -size 96x72 "xc:${colours[i - 1]}" "$pics/p$i.gif"
done

# start NAME: a program in the tmux session NAME, in the pictures.
start() {
    e2e_tmux new-session -d -s "$1" -x 100 -y 30 \
        "cd '$pics'; env -u COLORTERM -u XTERM_VERSION -u VIMBRAL_GRAPHICS HOME='$E2E_DIR/home' XDG_DATA_HOME= TERM=screen VIMBRAL_WORKERS=1 $(printf %q "$binary"); echo EXIT=\$? > '$E2E_DIR/exit-$1'; exec sleep 600"
}
screen_of() { e2e_tmux capture-pane -p -t "$1"; }
# wait_on NAME TEXT: TEXT shows in session NAME within 10 seconds.
wait_on() {
    local i
    for ((i = 0; i < 200; ++i)); do
        screen_of "$1" | grep -qF -- "$2" && return 0
        sleep 0.05
    done
    echo "---- $1 ----"
    screen_of "$1"
    e2e_fail "$1 does not show \"$2\""
}
# keys NAME KEY...: one key at a time to session NAME.
keys() {
    local name=$1 key
    shift
    for key in "$@"; do
        e2e_tmux send-keys -t "$name" "$key"
        sleep 0.15
    done
}

# The names of the group file's MIVs in file order, and whether its count
# and length agree and every record has a name.
names() {
    perl -e '
        my ($file, $record) = @ARGV;
        open my $g, "<:raw", $file or die; local $/; my $all = <$g>;
        my $count = unpack("v", substr($all, 18, 2));
        print "length " unless length($all) == 40 + $count * $record;
        for my $n (0 .. $count - 1) {
            my $name = unpack("Z13", substr($all, 40 + $n * $record, 13));
            $name =~ s/\.gif$//;
            print $name eq "" ? "zero " : "$name ";
        }
    ' "$group" "$E2E_GRAY_RECORD"
}
# expect WHAT NAMES...: the group file holds these MIVs, in this order.
expect() {
    local what=$1 i
    shift
    for ((i = 0; i < 100; ++i)); do
        [ "$(names)" = "$* " ] && return 0
        sleep 0.05
    done
    e2e_fail "$what: the group holds \"$(names)\", not \"$* \""
}

start a
start b
for s in a b; do
    wait_on "$s" "m02      gif"
    wait_on "$s" "p5       gif"
done

# Add, add: each program adds a picture; neither cuts the other's off.
keys a Down F1
expect "A added p1" m00 m01 m02 p1
keys b Down Down F1
expect "B added p2 after A's p1" m00 m01 m02 p1 p2

# Add, then delete: A adds; B deletes m01 from its list, which has only
# grown since.
keys a Down Down F1
expect "A added p3" m00 m01 m02 p1 p2 p3
keys b Tab Down F8
wait_on b "Delete m01.gif?"
keys b Up Enter
expect "B deleted m01" m00 m02 p1 p2 p3

# Delete, then add: A, which counted six MIVs, adds behind the five there.
keys a Down F1
expect "A added p4 after B's deletion" m00 m02 p1 p2 p3 p4

# Move, then add: A moves m00 after m02; B adds behind them.
keys a Tab Insert F2
expect "A moved m00" m02 m00 p1 p2 p3 p4
keys b Left Down Down Down F1
expect "B added p5 after A's move" m02 m00 p1 p2 p3 p4 p5

# A deletion from a list out of date: A deletes m00, then B, which still
# lists m02 m00 ..., is refused and shows the group as it is now.
keys a F8
wait_on a "Delete m00.gif?"
keys a Up Enter
expect "A deleted m00" m02 p1 p2 p3 p4 p5
keys b Tab F8
wait_on b "Delete m02.gif?"
keys b Up Enter
wait_on b "Group SHARE was changed by another program"
keys b Enter
expect "B's deletion refused" m02 p1 p2 p3 p4 p5
lists_m00() { screen_of b | grep -qF "m00      gif"; }
for ((i = 0; i < 100; ++i)); do
    lists_m00 || break
    sleep 0.05
done
lists_m00 && e2e_fail "B still lists m00 after the refusal"

for s in a b; do
    keys "$s" Escape
    sleep 0.2
    wait_on "$s" "Confirm exit?"
    keys "$s" Enter
done
for s in a b; do
    for ((i = 0; i < 100; ++i)); do
        [ -s "$E2E_DIR/exit-$s" ] && break
        sleep 0.05
    done
    [ "$(cat "$E2E_DIR/exit-$s" 2>/dev/null)" = EXIT=0 ] || e2e_fail "program $s did not end well"
done
[ ! -e "$home/share.gr\$" ] || e2e_fail "a file is left beside the group"
echo "PASS: two programs on one group: every MIV added once, a deletion out of date refused"
