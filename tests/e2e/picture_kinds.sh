#!/usr/bin/env bash
# Every kind of picture in a real terminal: a folder holding one upright
# picture as a GIF, a JPEG, a 16-bit PNG, a palette PNG, a still and an
# animated WebP, a HEIC and an AVIF stored turned. They are listed kind by
# kind under their 8.3 names; F4 and F1 make a MIV of each in a "gray", a
# "dithered" and a "color" group, each MIV matching the picture; F3 gives
# their sizes; Enter shows each; each group's contact sheet and its Targa
# page show every MIV. A damaged PNG says so and changes nothing.
set -u
source "$(dirname "$0")/lib.bash"
binary=${1:?usage: picture_kinds.sh path/to/vimbral}
e2e_need_tmux
e2e_need_convert
for tool in cwebp img2webp heif-enc avifenc; do
    command -v $tool >/dev/null || e2e_skip "$tool is not installed (scripts/deps test)"
done

pics="$E2E_DIR/pics"
ref="$E2E_DIR/ref"
home_dir="$E2E_DIR/home/.local/share/vimbral"
mkdir -p "$pics" "$ref" "$home_dir"

# The upright picture: red, green, blue and yellow quarters, 400 x 300.
convert -size 200x150 xc:red -size 200x150 xc:lime +append \
    \( -size 200x150 xc:blue -size 200x150 xc:yellow +append \) -append -depth 8 \
    PNG24:"$ref/upright.png" # heif-enc misreads palette PNGs
convert "$ref/upright.png" -scale 72x54! -depth 8 rgb:"$ref/miv.rgb"
convert "$ref/upright.png" -size 400x300 gradient:white-black -compose over -composite \
    "$ref/other.png"

# A palette picture's colour 0 fills the screen around it: a black first
# pixel makes it black.
convert "$ref/upright.png" -fill black -draw 'point 0,0' "$pics/a.gif"
convert "$ref/upright.png" -fill black -draw 'point 0,0' PNG8:"$pics/pal.png"
convert "$ref/upright.png" -quality 95 "$pics/b.jpg"
convert "$ref/upright.png" -alpha set -depth 16 PNG64:"$pics/deep.png"
cwebp -quiet -q 95 "$ref/upright.png" -o "$pics/My Photo.webp"
img2webp -lossy "$ref/upright.png" "$ref/other.png" -o "$pics/anim.webp" >/dev/null 2>&1
heif-enc -q 95 "$ref/upright.png" -o "$pics/IMG_0001.HEIC" >/dev/null
# Stored turned a quarter clockwise; its irot turns it back.
convert "$ref/upright.png" -rotate 90 PNG24:"$ref/stored.png"
avifenc -s 10 --irot 1 "$ref/stored.png" "$pics/clip.avif" >/dev/null
for f in a.gif b.jpg deep.png pal.png "My Photo.webp" anim.webp IMG_0001.HEIC clip.avif; do
    [ -s "$pics/$f" ] || e2e_fail "the tools did not make $f"
done

# Directories, GIFs, JPEGs, PNGs, WebPs, then HEIC and AVIF together, each
# kind in name order, as the PIC panel lists them.
names=(a.gif b.jpg deep.png pal.png anim~1.web myphot~1.web clip~1.avf img_00~1.hei)
count=${#names[@]}

# row_text NAME: the PIC panel's row of an 8.3 name ("myphot~1 web").
row_text() {
    printf '%-8s%4s' "${1%.*}" "${1##*.}"
}
# group_open N: the MIV panel's title is G<N>.
group_open() {
    e2e_screen | sed -n 3p | grep -qE "│ +G$1 +│"
}
group_length() {
    stat -c %s "$home_dir/$1.grp" 2>/dev/null
}
wait_length() {
    local i
    for ((i = 0; i < 600; ++i)); do
        [ "$(group_length "$1")" = "$2" ] && return 0
        e2e_screen | grep -qF "Keep aspect ratio" && e2e_fail "a 4:3 picture asked for the ratio"
        sleep 0.05
    done
    e2e_fail "$1.grp is $(group_length "$1") bytes, not $2"
}

# count_colours TGA TYPE: how many pixels of the page are nearer to each
# quarter's colour (its grey level in a "gray" group; the page's palette
# shifts them a little) than to black, white, grey or another quarter's, as
# "red green blue yellow".
count_colours() {
    convert "$1" -depth 8 rgb:- | perl -e '
        use strict; use warnings;
        my $type = shift; local $/; my $all = <STDIN>;
        my @want = ([255,0,0], [0,255,0], [0,0,255], [255,255,0]);
        if ($type eq "gray") {
            @want = map { my $g = (30 * $_->[0] + 59 * $_->[1] + 11 * $_->[2]) / 100; [$g, $g, $g] } @want;
        } else {
            push @want, [128,128,128];
        }
        push @want, [0,0,0], [255,255,255];
        my @n = (0) x @want;
        for (my $i = 0; $i + 3 <= length $all; $i += 3) {
            my @p = unpack("C3", substr($all, $i, 3));
            my ($best, $dist) = (0, 1e9);
            for my $k (0 .. $#want) {
                my $d = 0; $d += ($p[$_] - $want[$k][$_])**2 for 0 .. 2;
                ($best, $dist) = ($k, $d) if $d < $dist;
            }
            $n[$best]++;
        }
        print "@n[0 .. 3]\n";
    ' "$2"
}

E2E_CWD=$pics e2e_start "$binary"
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "no start screen"
e2e_wait_for "$(row_text "${names[$((count - 1))]}")" 5 || e2e_fail "the pictures are not listed"

# Listed in order under their 8.3 names.
screen=$(e2e_screen)
last=0
for name in "${names[@]}"; do
    line=$(grep -nF "$(row_text "$name")" <<<"$screen" | head -1 | cut -d: -f1)
    [ -n "$line" ] || e2e_fail "$name is not listed"
    [ "$line" -gt "$last" ] || e2e_fail "$name is listed out of order"
    last=$line
done

# One group of each type: F4 F1 adds every picture; each MIV matches the
# upright picture (seen in its grey levels in the "gray" group).
types=(gray dithered color)
records=($((41 + 72 * 54)) $((41 + 72 * 54)) $((41 + 72 * 54 * 2)))
for t in 0 1 2; do
    type=${types[$t]}
    e2e_step Tab Tab
    e2e_wait_for "New group" 5 || e2e_fail "Tab twice did not reach the group panel"
    e2e_new_group "g$t"
    e2e_wait_for "MIVs width" 5 || e2e_fail "no settings dialog for the $type group"
    e2e_step Down Down Down Down
    for ((i = 0; i < t; ++i)); do e2e_step Right; done
    e2e_wait_for "$type" 5 || e2e_fail "the group type did not become $type"
    e2e_step Enter
    wait_length "g$t" 40
    # The new group is listed last; Ins opens it.
    e2e_step PageDown Insert
    e2e_wait_until group_open "$t" || e2e_fail "the new group G$t is not open"
    e2e_step Tab
    e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not go back to the PIC panel"
    e2e_step F4 F1
    wait_length "g$t" "$(e2e_group_size "$count" "${records[$t]}")"
    e2e_step F5
    for ((n = 0; n < count; ++n)); do
        read -r got miv pic off <<<"$(e2e_miv_report "$home_dir/g$t.grp" "$n" \
            "${records[$t]}" "$type" "$ref/miv.rgb")"
        [ "$got" = "${names[$n]}" ] || e2e_fail "$type record $n is $got, not ${names[$n]}"
        [ "$miv $pic" = "72x54 400x300" ] || e2e_fail "$type ${names[$n]}: MIV $miv of $pic"
        [ "$off" -le 16 ] || e2e_fail "$type ${names[$n]}: MIV $off levels off the picture's"
    done

    # The group's contact sheet, its page saved by F9.
    e2e_step Tab Tab
    e2e_wait_for "Select group" 5 || e2e_fail "Tab twice did not reach the group panel"
    e2e_step Enter
    e2e_wait_until e2e_no_text "VIMBRAL v1.0" || e2e_fail "Enter did not show the $type group"
    e2e_keys F9
    tga="$home_dir/vl0$t.tga"
    e2e_wait_until test -s "$tga" || e2e_fail "F9 wrote no Targa file for the $type group"
    e2e_keys Escape
    e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the show"
    # Each MIV's quarters: 36 x 27 pixels of each colour, or more with labels.
    for n in $(count_colours "$tga" "$type"); do
        [ "$n" -ge $((count * 36 * 27 * 8 / 10)) ] ||
            e2e_fail "the $type page shows $(count_colours "$tga" "$type") of the quarters' colours"
    done
    e2e_step Tab
    e2e_wait_for "Add to group" 5 || e2e_fail "Tab did not reach the PIC panel"
done

# F3: each picture's size as shown; Enter: each whole and upright, red top
# left and yellow bottom right.
e2e_step PageUp
for ((n = 0; n < count; ++n)); do
    name=${names[$n]}
    e2e_step Down F3
    e2e_wait_for "PIC information" 5 || e2e_fail "F3 showed nothing for $name"
    screen=$(e2e_screen)
    grep -qF "$(printf '%-7s%12d' Width 400)" <<<"$screen" || e2e_fail "$name: width is not 400"
    grep -qF "$(printf '%-7s%12d' Height 300)" <<<"$screen" || e2e_fail "$name: height is not 300"
    e2e_step Escape
    e2e_wait_until e2e_no_text "PIC information"
    e2e_step Enter
    seen=$(e2e_wait_quarters RGBY) || e2e_fail "$name shows its quarters as '$seen', not RGBY"
    e2e_step x # Space would show the next PIC
    e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "a key did not end the showing of $name"
done

# A damaged PNG, listed after the directory is read again: Enter and F1
# name it in a message, and the open group stays as it was.
head -c 300 "$pics/deep.png" >"$pics/zbad.png"
e2e_step PageUp Enter
e2e_wait_for "PICS  " 5 || e2e_fail "Enter on .. did not go up"
e2e_step Enter # the cursor is on the directory left
e2e_wait_for "$(row_text zbad.png)" 5 || e2e_fail "zbad.png is not listed"
e2e_step PageUp
for ((i = 0; i < 5; ++i)); do e2e_step Down; done
e2e_step Enter
e2e_wait_for "Can't read PNG file zbad.png" 10 || e2e_fail "Enter on zbad.png gave no message"
e2e_step Enter
e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "the panels did not come back after the message"
length=$(group_length g2)
e2e_step F1
e2e_wait_for "Can't read PNG file zbad.png" 10 || e2e_fail "F1 on zbad.png gave no message"
e2e_step Enter
e2e_wait_until e2e_no_text "Can't read PNG file" || e2e_fail "the message stayed"
[ "$(group_length g2)" = "$length" ] || e2e_fail "the damaged PNG changed the group"

e2e_quit
echo "PASS: every kind of picture listed, catalogued in every group type and shown"
