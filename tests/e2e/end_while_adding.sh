#!/usr/bin/env bash
# The program ended while workers make MIVs ahead in "Add to group": by
# SIGTERM, by SIGHUP, by the terminal going away (its tmux pane killed), and
# by the terminal going away with no signal at all (the program in a
# session of its own, so that only its reads of the closed tty tell it).
# Each time it ends at once and cleanly (no crash, no abort), the group file
# is whole (its header and whole records, at least the ones seen appended),
# and after a signal the terminal is as it was.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: end_while_adding.sh path/to/vimbral}
binary=$(realpath "$binary")
e2e_need_tmux
e2e_need_convert
command -v setsid >/dev/null || e2e_skip "setsid is not installed"
: "${E2E_WORKERS:=8}"

pics="$E2E_DIR/pics"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics"
# Noise makes the library work: each photo takes a while to make.
convert -size 4000x3000 xc: +noise Random -quality 90 "$pics/p00.jpg"
for ((i = 1; i < 60; ++i)); do cp "$pics/p00.jpg" "$pics/$(printf 'p%02d.jpg' $i)"; done

length_of() {
    stat -c %s "$home_dir/$1" 2>/dev/null || echo 0
}
records_in() {
    echo $((($(length_of "$1") - 40) / E2E_GRAY_RECORD))
}

# start HOW: the program in a pane with its own home; HOW is "plain" or
# "own-session" (setsid). Its pid goes to $E2E_DIR/pid, its exit code to
# $E2E_DIR/exit, written by a shell that a hangup does not end.
start() {
    local run="sh -c 'echo \$\$ >\"$E2E_DIR/pid\"; exec \"$binary\"'"
    [ "$1" = own-session ] && run="setsid -w $run"
    e2e_tmux kill-server 2>/dev/null
    rm -rf "$E2E_DIR/home" "$E2E_DIR/exit" "$E2E_DIR/pid"
    mkdir -p "$E2E_DIR/home"
    e2e_tmux new-session -d -x 100 -y 30 \
        "cd '$pics'; trap '' HUP; env -u COLORTERM -u XTERM_VERSION -u VIMBRAL_GRAPHICS HOME='$E2E_DIR/home' XDG_DATA_HOME= TERM=screen VIMBRAL_WORKERS=$E2E_WORKERS $run; echo EXIT=\$? >'$E2E_DIR/exit'; PS1='e2e\$ ' exec bash --norc --noprofile -i"
    e2e_wait_for "p00      jpg" 10 || e2e_fail "the photos are not listed"
}

# A new group, opened, and every photo marked and added; back once the
# workers have made a few MIVs and some are appended.
add_all() {
    e2e_step Tab Tab
    e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
    e2e_new_group batch
    e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog"
    e2e_step Enter
    e2e_wait_until e2e_size_is "$home_dir/batch.grp" 40 || e2e_fail "batch.grp was not made"
    e2e_step Insert
    e2e_wait_for "│$(printf '%*s' 10 '')BATCH " 5 || e2e_fail "Ins did not open the group"
    e2e_step Tab F4 F1
    e2e_wait_for "Resizing p0" 10 || e2e_fail "no Resizing window"
    local i
    for ((i = 0; i < 400 && $(records_in batch.grp) < 2; ++i)); do sleep 0.02; done
    (($(records_in batch.grp) >= 2)) || e2e_fail "no MIVs were appended"
}

# ended HOW CODES...: waits for the exit code, which must be one of CODES;
# the group must be whole and hold at least the MIVs appended before.
ended() {
    local how=$1 seen code i
    shift
    seen=$(records_in batch.grp)
    for ((i = 0; i < 400; ++i)); do
        [ -s "$E2E_DIR/exit" ] && break
        sleep 0.05
    done
    [ -s "$E2E_DIR/exit" ] || e2e_fail "$how: the program did not end"
    code=$(sed 's/^EXIT=//' "$E2E_DIR/exit")
    [[ " $* " == *" $code "* ]] || e2e_fail "$how: exit code $code, not one of $*"
    local length
    length=$(length_of batch.grp)
    (((length - 40) % E2E_GRAY_RECORD == 0)) || e2e_fail "$how: batch.grp is not whole ($length)"
    (($(records_in batch.grp) >= seen)) || e2e_fail "$how: appended MIVs were lost"
    echo "$how: exit $code, $(records_in batch.grp) MIVs, the group whole"
}

# SIGTERM and SIGHUP: the signal's own code, and the terminal put back.
for signal in TERM HUP; do
    start plain
    add_all
    kill -$signal "$(cat "$E2E_DIR/pid")"
    ended SIG$signal $((128 + $(kill -l $signal)))
    e2e_wait_for "e2e$" 10 || e2e_fail "SIG$signal: the shell did not come back"
    [ "$(e2e_tmux display -p '#{alternate_on}')" = 0 ] ||
        e2e_fail "SIG$signal: the terminal was left on the program's screen"
done

# The pane killed: a hangup, or first the closed terminal.
start plain
add_all
e2e_tmux kill-pane
ended "pane killed" 129 1

# The terminal closed under a program that gets no hangup: it ends through
# its own exit, with the workers running (exit code 1, as for a hangup).
start own-session
add_all
e2e_tmux kill-pane
ended "terminal gone (no signal)" 1

echo "PASS: ended cleanly while $E2E_WORKERS workers made MIVs"
