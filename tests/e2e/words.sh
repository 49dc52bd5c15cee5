#!/usr/bin/env bash
# The command words from end to end. A group is made in a real terminal (a
# setup saved with F10, a group of another display mode, 44 pictures added,
# every page of its sheet saved with F9); then, with no terminal, "sheet"
# writes the same Targa files byte for byte, "list" names every MIV as tab-
# separated lines and as JSON, and bad command lines end with status 2.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: words.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
command -v python3 >/dev/null || e2e_skip "python3 is not installed"
# A start directory whose name is a plain 8.3 name, seen as itself.
rm -rf "$E2E_DIR"
E2E_DIR=$(mktemp -d /tmp/vwXXXXXX)

home="$E2E_DIR/home/.local/share/vimbral"
pics="$E2E_DIR/pics"
mkdir -p "$pics" "$E2E_DIR/f9" "$E2E_DIR/word"
# 44 pictures of three kinds and two shapes; the long names get 8.3 aliases.
for ((i = 0; i < 44; ++i)); do
    case $((i % 4)) in
    0) name="p$i.gif" ;;
    1) name="Holiday photo $i.jpg" ;;
    2) name="p$i.png" ;;
    3) name="Wide view $i.png" ;;
    esac
    size=$((i % 2 ? 160 : 120))x90
    convert -size "$size" "gradient:rgb($((i * 5)),0,0)-rgb(0,0,$((250 - i * 5)))" "$pics/$name"
done

E2E_CWD=$pics e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"

# F10: "Keep aspect ratio" from Ask to Yes, no size label, saved.
e2e_step F10
e2e_wait_for "VIMBRAL Setup" 5 || e2e_fail "F10 did not open the setup dialog"
e2e_step Down Down Down Left Down Down Right F10
e2e_wait_until e2e_no_text "VIMBRAL Setup" || e2e_fail "the setup dialog stayed"
[ "$(od -A n -t u1 "$home/setup.vl" | tr -s ' ')" = " 1 1 1 1 1 0 1" ] ||
    e2e_fail "setup.vl: $(od -A n -t u1 "$home/setup.vl")"

# A group shown in 640 x 400.
e2e_step Tab Tab
e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
e2e_new_group arch
e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog"
e2e_step Down Down Down Down Down Right
e2e_wait_for "640x400" 5 || e2e_fail "the display mode did not change"
e2e_step Enter
e2e_wait_until test -s "$home/arch.grp" || e2e_fail "no group file"

# Every picture added.
e2e_step Tab
e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not reach the PIC panel"
e2e_step F4 F1
e2e_wait_until e2e_size_is "$home/arch.grp" "$(e2e_group_size 44)" ||
    e2e_fail "the pictures were not all added"

# The sheet, 40 MIVs a page: F9 at both page ends.
e2e_step Tab Tab
e2e_wait_for "Select group" 5 || e2e_fail "Tab did not reach the group panel"
e2e_step Enter
e2e_wait_until e2e_no_text "VIMBRAL v1.0" || e2e_fail "Enter did not show the group"
page=$((18 + 768 + 640 * 400))
for n in 00 01; do
    e2e_step F9
    e2e_wait_until e2e_size_is "$home/vl$n.tga" "$page" || e2e_fail "F9 wrote no page $n"
    e2e_step Space
done
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the show"
e2e_quit
mv "$home"/vl0?.tga "$E2E_DIR/f9/"

# No terminal from here on: standard input is not one, nor is the output.
run() {
    env -u VIMBRAL_GRAPHICS HOME="$E2E_DIR/home" XDG_DATA_HOME= "$binary" "$@" </dev/null \
        >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    echo $? >"$E2E_DIR/code"
}
code() { cat "$E2E_DIR/code"; }

run sheet arch -t "$E2E_DIR/word"
[ "$(code)" = 0 ] || e2e_fail "sheet: status $(code): $(cat "$E2E_DIR/err")"
[ "$(cat "$E2E_DIR/out")" = "$E2E_DIR/word/vl00.tga
$E2E_DIR/word/vl01.tga" ] || e2e_fail "sheet named: $(cat "$E2E_DIR/out")"
for n in 00 01; do
    cmp "$E2E_DIR/f9/vl$n.tga" "$E2E_DIR/word/vl$n.tga" ||
        e2e_fail "sheet page $n differs from F9's"
done
[ -z "$(ls "$E2E_DIR/word" | grep -v '^vl0[01].tga$')" ] || e2e_fail "sheet wrote more files"

# The group found through a directory too long for a DOS path.
deep="$E2E_DIR/a directory with a long name/and another long name below it/the groups"
mkdir -p "$deep"
cp "$home/arch.grp" "$deep/"
[ ${#deep} -gt 80 ] || e2e_fail "the deep directory is only ${#deep} characters"

names=$(perl -e 'open my $g, "<:raw", $ARGV[0] or die; local $/; my $all = <$g>;
    my $record = 41 + 72 * 54;
    for (my $at = 40; $at < length $all; $at += $record) {
        print unpack("Z13", substr($all, $at, 13)), "\n" }' "$home/arch.grp")
[ "$(wc -l <<<"$names")" = 44 ] || e2e_fail "the group holds $(wc -l <<<"$names") names"

run list ARCH -g "$deep"
[ "$(code)" = 0 ] || e2e_fail "list: status $(code): $(cat "$E2E_DIR/err")"
[ "$(awk -F'\t' 'NF == 7' "$E2E_DIR/out" | wc -l)" = 44 ] ||
    e2e_fail "list does not give 44 lines of 7 fields: $(cat "$E2E_DIR/out")"
[ "$(cut -f2 "$E2E_DIR/out")" = "$names" ] || e2e_fail "list names other MIVs"
[ "$(cut -f1 "$E2E_DIR/out" | tr '\n' ' ')" = "$(seq -s ' ' 1 44) " ] ||
    e2e_fail "list numbers: $(cut -f1 "$E2E_DIR/out" | tr '\n' ' ')"
# The aliased pictures: their real names and folder, from the alias store.
aliased=$(awk -F'\t' -v pics="$pics" '$2 ~ /~/ && $3 ~ / [0-9]+\.(jpg|png)$/ && $4 == pics' \
    "$E2E_DIR/out")
[ "$(wc -l <<<"$aliased")" = 22 ] ||
    e2e_fail "real names and folder of aliases: $(cat "$E2E_DIR/out")"
# A picture of 160 x 90, its aspect kept as the setup says.
grep -qP "^\d+\tholida~\d+\.jpg\tHoliday photo 1\.jpg\t.*\t160x90\t72x(?!54\t)\d+\tnone$" <<<"$aliased" ||
    e2e_fail "no line for Holiday photo 1.jpg: $aliased"

run list arch --json
[ "$(code)" = 0 ] || e2e_fail "list --json: status $(code)"
python3 -m json.tool "$E2E_DIR/out" >/dev/null ||
    e2e_fail "list --json is not JSON: $(cat "$E2E_DIR/out")"
json_names=$(python3 -c 'import json, sys
print("\n".join(m["name"] for m in json.load(open(sys.argv[1]))["mivs"]))' "$E2E_DIR/out")
[ "$json_names" = "$names" ] || e2e_fail "list --json names other MIVs: $json_names"

# Command lines a word cannot take: status 2, the reason, nothing else.
refused() {
    local message=$1
    shift
    run "$@"
    [ "$(code)" = 2 ] || e2e_fail "$*: status $(code), not 2"
    grep -qF -- "$message" "$E2E_DIR/err" || e2e_fail "$*: said '$(cat "$E2E_DIR/err")'"
    [ ! -s "$E2E_DIR/out" ] || e2e_fail "$*: wrote '$(cat "$E2E_DIR/out")'"
}
refused "vimbral sheet: no group NOPE in $home" sheet nope
refused "vimbral list: no group ARCH in $E2E_DIR/word" list arch -g "$E2E_DIR/word"
refused "vimbral sheet: no option -q" sheet arch -q
refused "vimbral list: which group? None was named" list --json
refused "vimbral sheet: -t $E2E_DIR/none: no such directory" sheet arch -t "$E2E_DIR/none"

# Without a data directory a word cannot run, but --help can.
env -i PATH="$PATH" "$binary" list arch </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
[ $? = 2 ] && grep -qF "vimbral list: cannot create its data directory" "$E2E_DIR/err" ||
    e2e_fail "list with no HOME: $(cat "$E2E_DIR/err")"
env -i PATH="$PATH" "$binary" --help </dev/null >"$E2E_DIR/out" || e2e_fail "--help with no HOME"
# Standard output that cannot be written is a failure, not a listing.
HOME="$E2E_DIR/home" XDG_DATA_HOME= "$binary" list arch >/dev/full 2>"$E2E_DIR/err" </dev/null
[ $? = 2 ] && grep -qF "vimbral list: standard output: No space left on device" "$E2E_DIR/err" ||
    e2e_fail "list into /dev/full: $(cat "$E2E_DIR/err")"

# --help and --version, on standard output with status 0.
run --help
[ "$(code)" = 0 ] || e2e_fail "--help: status $(code)"
grep -qF "vimbral sheet GROUP" "$E2E_DIR/out" && grep -qF "vimbral list GROUP" "$E2E_DIR/out" ||
    e2e_fail "--help lists no words: $(cat "$E2E_DIR/out")"
run --version
[ "$(code)" = 0 ] && grep -qxE 'vimbral [0-9]+(\.[0-9]+)*' "$E2E_DIR/out" ||
    e2e_fail "--version: $(cat "$E2E_DIR/out")"
# The described command line keeps its usage text and code.
run -x
[ "$(code)" = 1 ] && grep -qF "Use : vimbral [-v] [-g path] [-t path] [-f filename]" "$E2E_DIR/out" ||
    e2e_fail "-x: status $(code), $(cat "$E2E_DIR/out")"

# A reader opens the group to read: a group its user may not write is listed.
if [ "$(id -u)" != 0 ] || { command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; }; then
    e2e_need_unprivileged "$binary"
    chmod 444 "$home/arch.grp"
    HOME="$E2E_DIR/home" XDG_DATA_HOME= "${E2E_RUN[@]}" list arch </dev/null >"$E2E_DIR/out" \
        2>"$E2E_DIR/err" || e2e_fail "list of a read-only group: $(cat "$E2E_DIR/err")"
    [ "$(cut -f2 "$E2E_DIR/out")" = "$names" ] || e2e_fail "list of a read-only group"
fi
echo "PASS: sheet writes F9's pages, list names every MIV, bad command lines say why"
