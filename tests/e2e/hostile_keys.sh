#!/usr/bin/env bash
# Bytes no key sends, typed into the running program: CSIs with intermediate
# bytes or private markers (7-bit and 8-bit), rxvt's Shift-Ins followed at
# once by a letter, and a long run of random bytes without ESC. The program
# goes on and answers keys as before.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: hostile_keys.sh path/to/vimbral}
e2e_need_tmux

alive() {
    ! e2e_exited
}

e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"

# ESC [ 2 $ D, ESC [ SP A, ESC [ 1 $ A, CSI % D, CSI 1;2 SP S, ESC [ ? A,
# ESC [ < 1 S, ESC [ = 1 S, 17 parameters, a mouse report, a DCS string.
for bytes in "1b 5b 32 24 44" "1b 5b 20 41" "1b 5b 31 24 41" "9b 25 44" "9b 31 3b 32 20 53" \
    "1b 5b 3f 41" "1b 5b 3c 31 53" "1b 5b 3d 31 53" \
    "1b 5b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 3b 31 41" \
    "1b 5b 3c 30 3b 31 30 3b 35 4d" "1b 50 31 24 72 1b 5c"; do
    # shellcheck disable=SC2086 # one hex byte a word
    e2e_keys -H $bytes
    sleep 0.1
    alive || e2e_fail "the program ended on the bytes $bytes"
done

# Random bytes without ESC, the same every run, in reads of up to 64.
RANDOM=12
for ((run = 0; run < 40; ++run)); do
    bytes=()
    for ((i = 0; i < 64; ++i)); do
        b=$((RANDOM % 256))
        [ "$b" = 27 ] && b=155 # CSI in place of ESC
        bytes+=("$(printf %02x "$b")")
    done
    e2e_keys -H "${bytes[@]}"
    sleep 0.05
done
sleep 0.5
alive || e2e_fail "the program ended on random typing"

# Still reading keys: whatever the typing opened, ESC closes it and at last
# asks to confirm the exit.
for ((i = 0; i < 10; ++i)); do
    e2e_step Escape
    e2e_screen | grep -qF "Confirm exit?" && break
done
e2e_wait_for "Confirm exit?" 5 || e2e_fail "ESC does not reach the program any more"
e2e_keys Enter
code=$(e2e_wait_exit 10) || e2e_fail "the program did not end"
[ "$code" = 0 ] || e2e_fail "exit code $code"
echo "PASS: hostile bytes typed, the program went on"
