#!/usr/bin/env bash
# Photos as people have them today, in a real terminal: 12 and 48 megapixel
# JPEGs, an interlaced GIF, a JPEG stored in each of the eight EXIF
# orientations and a CMYK JPEG, all of one upright picture. F4 and F1 add
# every one to a "color" group, whose MIVs must match the MIV of the upright
# RGB picture; F3 gives the upright sizes; Enter shows each picture whole
# and upright.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: photos.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert

pics="$E2E_DIR/pics"
ref="$E2E_DIR/ref"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics" "$ref" "$home_dir"
RECORD=$((41 + 72 * 54 * 2)) # a "color" group of the default 72 x 54

# The upright picture: red, green, blue and yellow quarters.
convert -size 200x150 xc:red -size 200x150 xc:lime +append \
    \( -size 200x150 xc:blue -size 200x150 xc:yellow +append \) -append -depth 8 "$ref/upright.ppm"
# The MIV it should give, as ImageMagick averages it down.
convert "$ref/upright.ppm" -scale 72x54! -depth 8 rgb:"$ref/miv.rgb"

convert "$ref/upright.ppm" -scale 4032x3024! -quality 90 "$pics/big12.jpg"
convert "$ref/upright.ppm" -scale 8000x6000! -quality 90 "$pics/big48.jpg"
convert "$ref/upright.ppm" -scale 800x600! -interlace GIF "$pics/inter.gif"
convert "$ref/upright.ppm" -colorspace CMYK -quality 95 "$pics/cmyk.jpg"
# Stored turned the other way, with the orientation that turns it upright
# in an APP1 Exif segment right after the start marker (big-endian TIFF).
stored_op=("" "" -flop "-rotate 180" -flip -transpose "-rotate -90" -transverse "-rotate 90")
for o in 1 2 3 4 5 6 7 8; do
    # shellcheck disable=SC2086
    convert "$ref/upright.ppm" ${stored_op[$o]} -quality 95 "$ref/stored.jpg"
    {
        head -c 2 "$ref/stored.jpg"
        printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01'
        printf '\x01\x12\x00\x03\x00\x00\x00\x01\x00'"\\x0$o"'\x00\x00\x00\x00\x00\x00'
        tail -c +3 "$ref/stored.jpg"
    } >"$pics/o$o.jpg"
done
# List order: directories, GIFs, then JPEGs by name.
names=(.. inter.gif big12.jpg big48.jpg cmyk.jpg o1.jpg o2.jpg o3.jpg o4.jpg o5.jpg o6.jpg o7.jpg
    o8.jpg)
declare -A size=([inter.gif]="800 600" [big12.jpg]="4032 3024" [big48.jpg]="8000 6000")
count=$((${#names[@]} - 1))

group_length() {
    stat -c %s "$home_dir/photos.grp" 2>/dev/null
}
wait_length() {
    local i
    for ((i = 0; i < 1200; ++i)); do
        [ "$(group_length)" = "$1" ] && return 0
        e2e_screen | grep -qF "Keep aspect ratio" && e2e_fail "an upright 4:3 picture asked for the ratio"
        sleep 0.05
    done
    e2e_fail "photos.grp is $(group_length) bytes, not $1"
}

e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
e2e_wait_for "PICS  " 5 || e2e_fail "the start directory does not list PICS"

# A "color" group: gray, dithered, color are the types to the right.
e2e_step Tab Tab
e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
e2e_new_group photos
e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog for the new group"
e2e_step Down Down Down Down Right Right
e2e_wait_for "color" 5 || e2e_fail "the group type did not become color"
e2e_step Enter
wait_length 40

# Into the pictures; all of them marked and added.
e2e_step Tab
e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not go back to the PIC panel"
e2e_step Down Down Enter
e2e_wait_for "inter    gif" 5 || e2e_fail "Enter on PICS did not list the pictures"
e2e_step F4 F1
wait_length "$(e2e_group_size "$count" "$RECORD")"
e2e_wait_for "o8       jpg•" 30 || e2e_fail "the MIV panel does not list o8.jpg"

for ((n = 0; n < count; ++n)); do
    name=${names[$((n + 1))]}
    read -r got_name miv pic off <<<"$(e2e_miv_report "$home_dir/photos.grp" "$n" "$RECORD" color "$ref/miv.rgb")"
    [ "$got_name" = "$name" ] || e2e_fail "record $n is $got_name, not $name"
    want=${size[$name]:-400 300}
    [ "$miv" = 72x54 ] || e2e_fail "$name: MIV of $miv"
    [ "$pic" = "${want/ /x}" ] || e2e_fail "$name: picture size $pic, not ${want/ /x}"
    [ "$off" -le 16 ] || e2e_fail "$name: MIV $off levels off the upright picture's"
done

# F3 on each: the upright size.
e2e_step F5 PageUp
for ((n = 1; n <= count; ++n)); do
    name=${names[$n]}
    e2e_step Down F3
    e2e_wait_for "PIC information" 5 || e2e_fail "F3 showed nothing for $name"
    read -r w h <<<"${size[$name]:-400 300}"
    screen=$(e2e_screen)
    grep -qF "$(printf '%-7s%12d' Width "$w")" <<<"$screen" || e2e_fail "$name: width is not $w"
    grep -qF "$(printf '%-7s%12d' Height "$h")" <<<"$screen" || e2e_fail "$name: height is not $h"
    e2e_step Escape
    e2e_wait_until e2e_no_text "PIC information"
done

# Enter on each: the whole picture, upright, red top left and yellow bottom
# right; any key brings the panels back.
e2e_step PageUp
for ((n = 1; n <= count; ++n)); do
    name=${names[$n]}
    e2e_step Down Enter
    seen=$(e2e_wait_quarters RGBY) || e2e_fail "$name shows its quarters as '$seen', not RGBY"
    e2e_step x # Space would show the next PIC
    e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "a key did not end the showing of $name"
done

e2e_quit
echo "PASS: today's photos catalogued and shown"
