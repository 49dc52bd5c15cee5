#!/usr/bin/env bash
# The PIC panel in a real terminal: walking into a picture directory and back,
# the PIC information, showing a JPEG and a GIF, marks, deleting PICs with the
# Yes/No/All questions, the drive choice, the debug box and the setup file
# written by F10.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: pic_browse.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
e2e_need_corpus
corpus="$E2E_CORPUS/jpeg"

pics="$E2E_DIR/pics"
mkdir -p "$pics/sub"
convert -size 200x150 gradient:red-blue "$pics/grad.gif"
convert -size 100x80 xc:green "$pics/del1.gif"
convert -size 100x80 xc:blue "$pics/del2.gif"
cp "$corpus/hopper.jpg" "$pics/hopper.jpg"
cp "$corpus/hopper_gray.jpg" "$pics/gray.jpg"
chmod u+w "$pics"/*.jpg
grad_size=$(stat -c %s "$pics/grad.gif")

# How the list row that starts with TEXT is drawn: cursor, marked,
# marked-cursor or normal (from the colours tmux reports before it).
row_style() {
    local codes text
    text=$(sed 's/[][\.*^$]/\\&/g' <<<"$1")
    codes=$(e2e_tmux capture-pane -p -e | grep -o $'\(\e\[[0-9;]*m\)*'"$text" | head -1)
    case "$codes" in
    *\[4m*47m* | *47m*\[4m*) echo marked-cursor ;; # underlined: white on the grey bar cannot be read
    *47m*) echo cursor ;;
    *97m*) echo marked ;;
    *) echo normal ;;
    esac
}
# expect_style TEXT STYLE: the row gets that style within a few seconds.
expect_style() {
    local got i
    for ((i = 0; i < 60; ++i)); do
        got=$(row_style "$1")
        [ "$got" = "$2" ] && return 0
        sleep 0.05
    done
    e2e_fail "row '$1' is $got, not $2"
}
shows_anything() { e2e_screen | grep -q '[^[:space:]]'; }
screen_is() { [ "$(e2e_screen)" = "$1" ]; }

e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
e2e_wait_for "PICS  " 5 || e2e_fail "the start directory does not list PICS"

# Into the picture directory: directories, then GIFs, then JPEGs.
e2e_step Down Down Enter
e2e_wait_for "grad     gif" 5 || e2e_fail "Enter on PICS did not list the pictures"
screen=$(e2e_screen)
printf -v grad_row 'grad     gif%8d' "$grad_size"
for row in "..    " "SUB   " "$grad_row" "del1     gif" "del2     gif" "gray     jpg" "hopper   jpg    6412"; do
    grep -qF -- "$row" <<<"$screen" || e2e_fail "no row '$row'"
done
order=$(grep -oE '(SUB|grad|del1|del2|gray|hopper) ' <<<"$screen" | tr -d ' \n')
[ "$order" = SUBdel1del2gradgrayhopper ] || e2e_fail "list order $order"
grep -qF '\PICS' <<<"$screen" || e2e_fail "the header does not show the directory"
expect_style ".. " cursor

# Into SUB and back: the cursor stands on SUB.
e2e_step Down Enter
e2e_wait_for "\\SUB" 5 || e2e_fail "Enter on SUB did not enter it"
e2e_step Enter
e2e_wait_for "grad     gif" 5 || e2e_fail "Enter on .. did not go back"
expect_style "SUB " cursor

# PIC information: a colour JPEG and a grey one.
e2e_step Down Down Down Down F3
e2e_wait_for "PIC information" 5 || e2e_fail "F3 showed no PIC information"
e2e_wait_for "Gray scale" 2 || e2e_fail "the grey JPEG is not shown as Gray scale"
e2e_step Escape Down F3
e2e_wait_for "Truecolor" 5 || e2e_fail "the colour JPEG is not shown as Truecolor"
e2e_screen | grep -qF "Height          128" || e2e_fail "no height in the information box"
e2e_step Escape
e2e_wait_until e2e_no_text "PIC information" || e2e_fail "the information box stayed"

# Enter on the PIC under the cursor shows it (blocks in plain tmux); a key
# brings the panels back as they were.
show_and_return() {
    local before
    before=$(e2e_screen)
    e2e_step Enter
    e2e_wait_until e2e_no_text "VIMBRAL v1.0" || e2e_fail "Enter did not show $1"
    # The picture is drawn a moment after the text leaves.
    e2e_wait_until shows_anything || e2e_fail "$1 shows an empty screen"
    e2e_step x # Space would show the next PIC
    e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "a key did not end the showing of $1"
    e2e_wait_until screen_is "$before" || e2e_fail "the panels changed after showing $1"
}
show_and_return hopper.jpg
e2e_step Up Up
show_and_return grad.gif
e2e_step Down Down

# Select all and none leave the directories alone.
e2e_step F4
expect_style "grad     gif" marked
expect_style "hopper   jpg" marked-cursor
expect_style "SUB " normal
e2e_step F5
expect_style "grad     gif" normal

# Delete two marked PICs with " All".
e2e_step Up Up Up Up IC IC
expect_style "del1     gif" marked
expect_style "del2     gif" marked
e2e_step F8
e2e_wait_for "Delete del1.gif?" 5 || e2e_fail "F8 did not ask about del1.gif"
e2e_screen | grep -qF " All" || e2e_fail "no All choice for two marked PICs"
e2e_step Down Enter
for ((i = 0; i < 40; ++i)); do
    [ -e "$pics/del1.gif" ] || [ -e "$pics/del2.gif" ] || break
    sleep 0.05
done
[ -e "$pics/del1.gif" ] && e2e_fail "del1.gif was not deleted"
[ -e "$pics/del2.gif" ] && e2e_fail "del2.gif was not deleted"
e2e_wait_until e2e_no_text "del1     gif" || e2e_fail "del1.gif is still listed"

# One PIC under the cursor: " Yes / No/" with No first; Enter keeps it.
e2e_step Up Up Up Up Up Up Down Down
e2e_step F8
e2e_wait_for "Delete grad.gif?" 5 || e2e_fail "F8 did not ask about grad.gif"
e2e_screen | grep -qF " All" && e2e_fail "an All choice for one PIC"
e2e_step Enter
sleep 0.2
[ -e "$pics/grad.gif" ] || e2e_fail "Enter at once deleted grad.gif"

# The drive choice offers C: and goes away on ESC.
e2e_step F2
e2e_wait_for "Choose new drive" 5 || e2e_fail "F2 did not offer the drives"
e2e_screen | grep -qF " C: " || e2e_fail "drive C: is not offered"
e2e_step Escape
e2e_wait_until e2e_no_text "Choose new drive" || e2e_fail "the drive choice stayed"
e2e_screen | grep -qF "grad     gif" || e2e_fail "the list changed after ESC"

# Alt-F2: the two heap figures.
e2e_step M-F2
e2e_wait_for "farcoreleft:" 5 || e2e_fail "Alt-F2 showed no debug info"
e2e_screen | grep -qE "coreleft   : [0-9]+" || e2e_fail "no near heap figure"
e2e_step Escape
e2e_wait_until e2e_no_text "farcoreleft:" || e2e_fail "the debug box stayed"

# F10 twice: the setup dialog saves the 7-byte setup file.
setup_file="$E2E_DIR/home/.local/share/vimbral/setup.vl"
rm -f "$setup_file"
e2e_step F10
e2e_wait_for "VIMBRAL Setup" 5 || e2e_fail "F10 did not open the setup dialog"
e2e_step F10
# The bytes are written one at a time: wait for all seven.
e2e_wait_until e2e_size_is "$setup_file" 7 || e2e_fail "setup.vl is not 7 bytes"

e2e_quit
echo "PASS: PIC panel browsing"
