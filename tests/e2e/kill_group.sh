#!/usr/bin/env bash
# "Move selected" (the first ten marked, PgDn four times, F2) and "Delete
# MIVs" (all marked, answered All) on a group of 50 MIVs, killed with
# SIGKILL at 20 random moments each, and ended with SIGTERM, SIGHUP and by
# closing their terminal (CLOSE) while they run. Every time the group file
# holds every record it held before, each exactly once and whole (a deletion
# may have taken the first ones), its count and length agree, and the
# program opens it again. An ending other than SIGKILL comes only once the
# records being moved or deleted are in place: nothing is left half written
# beside the group.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: kill_group.sh path/to/vimbral}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
e2e_need_tmux
rm -rf "$E2E_DIR"
E2E_DIR=$(mktemp -d /tmp/vkXXXXXX) # an 8.3 name, as in groups.sh

home="$E2E_DIR/home/.local/share/vimbral"
group="$home/big.grp"
beside="$home/big.gr\$"
record=$((41 + 200 * 150))
mkdir -p "$home"
printf '\1\1\1\1\1\1\1' >"$home/setup.vl"

# The checksum of every record of the group file, one a line, in order.
record_sums() {
    local dir="$E2E_DIR/split"
    rm -rf "$dir"
    mkdir -p "$dir"
    tail -c +41 "$group" | split -a 3 -b "$record" - "$dir/r"
    if [ -n "$(ls "$dir")" ]; then
        (cd "$dir" && md5sum r* | cut -c1-32)
    fi
}

count_in_file() {
    od -A n -t u2 -j 18 -N 2 "$group" | tr -d ' '
}

# start_program: the program in a fresh pane, on the group as it is; waits
# until the MIV panel lists its first record ($first). Its pid goes to $pid.
start_program() {
    e2e_tmux kill-server 2>/dev/null
    rm -f "$E2E_DIR/pid"
    e2e_tmux new-session -d -x 100 -y 30 "cd '$E2E_DIR'; echo \$\$ > '$E2E_DIR/pid'; exec env -u COLORTERM -u XTERM_VERSION -u VIMBRAL_GRAPHICS HOME='$E2E_DIR/home' XDG_DATA_HOME= TERM=screen $(printf %q "$binary")"
    first=$(dd if="$group" bs=1 skip=40 count=3 2>/dev/null)
    e2e_wait_for "$first      gif" 10 || e2e_fail "the group does not open again (no $first listed)"
    pid=$(cat "$E2E_DIR/pid")
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

sleep_ms() {
    sleep "$(($1 / 1000)).$(printf %03d $(($1 % 1000)))"
}

# gone PID: waits (up to 10 s) until the process has ended (a zombie that
# tmux has not reaped yet has ended too).
gone() {
    local i stat
    for ((i = 0; i < 500; ++i)); do
        stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
        [[ $stat =~ ^[0-9]+\ \(.*\)\ Z ]] && return 0
        sleep 0.02
    done
    return 1
}

# The keys that reach the command, and the one that starts it.
reach_move() { # the first ten marked, the cursor on the last
    e2e_keys Tab Insert Insert Insert Insert Insert Insert Insert Insert Insert Insert
    e2e_keys PageDown PageDown PageDown PageDown
}
start_move() { e2e_keys F2; }
reach_delete() {
    e2e_keys Tab F4 F8
    e2e_wait_for "Delete $first.gif?" 5 || e2e_fail "F8 did not ask"
    e2e_keys Down Down
}
start_delete() { e2e_keys Enter; }

move_done() { ! cmp -s "$group" "$E2E_DIR/before.grp"; }
delete_done() { [ "$(stat -c %s "$group")" = 40 ]; }

# check KIND WHAT: the group file against the records before the run.
check() {
    local kind=$1 what=$2 count size after
    count=$(count_in_file)
    size=$(stat -c %s "$group")
    [ "$size" = "$(e2e_group_size "$count" "$record")" ] ||
        e2e_fail "$what: $size bytes for $count records"
    after=$(record_sums)
    [ -z "$(sort <<<"$after" | uniq -d)" ] || e2e_fail "$what: a record is there twice"
    if [ "$kind" = move ]; then
        [ "$(sort <<<"$after")" = "$(sort <<<"$before")" ] ||
            e2e_fail "$what: the records are not those there before"
    else
        [ "$after" = "$(tail -n "$count" <<<"$before" | grep .)" ] || [ "$count" = 0 ] ||
            e2e_fail "$what: the records left are not the last $count of those before"
    fi
}

# run KIND SIGNAL DELAY_MS: one run of the command, the signal DELAY_MS after
# the key that starts it (no signal: SIGNAL is "none" and the run goes to
# its end). Prints how long the command took when it was not signalled.
run() {
    local kind=$1 signal=$2 delay=$3 started
    if [ "$kind" = delete ] && [ "$(count_in_file)" -lt 10 ]; then
        cp "$E2E_DIR/fresh.grp" "$group"
    fi
    rm -f "$beside"
    start_program
    before=$(record_sums)
    cp "$group" "$E2E_DIR/before.grp"
    "reach_$kind"
    sleep 0.3 # the keys are taken before the command starts
    started=$(now_ms)
    "start_$kind"
    if [ "$signal" = none ]; then
        local i
        for ((i = 0; i < 600; ++i)); do
            "${kind}_done" && break
            sleep 0.01
        done
        "${kind}_done" || e2e_fail "$kind did not finish"
        echo $(($(now_ms) - started))
        kill -KILL "$pid"
    elif [ "$signal" = CLOSE ]; then # the terminal goes away
        sleep_ms "$delay"
        e2e_tmux kill-server
    else
        sleep_ms "$delay"
        kill "-$signal" "$pid"
    fi
    gone "$pid" || e2e_fail "$kind: the program did not end on SIG$signal"
    check "$kind" "$kind, SIG$signal after $delay ms"
    if [ "$signal" != KILL ]; then
        [ ! -e "$beside" ] || e2e_fail "$kind: SIG$signal ended the program half way (a file is left beside)"
    fi
}

e2e_group_file "$E2E_DIR/fresh.grp" 200 150 50
cp "$E2E_DIR/fresh.grp" "$group"
for kind in move delete; do
    took=$(run "$kind" none 0) || e2e_fail "$took"
    window=$((took * 3 / 2 + 20))
    for ((k = 0; k < 20; ++k)); do
        run "$kind" KILL $((RANDOM % window))
    done
    for signal in TERM HUP CLOSE; do
        for ((k = 0; k < 3; ++k)); do
            run "$kind" "$signal" $((RANDOM % window))
        done
    done
    echo "$kind: 20 kills and 9 endings within $window ms of the key, no record lost"
done
echo "PASS: every record kept through kills and endings during moves and deletions"
