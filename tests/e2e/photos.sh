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

# A record of the group file against the upright picture's MIV: its name,
# image and picture sizes, and how far its colours are from the reference
# (mean of a channel on the 8-bit scale).
miv_report() {
    perl -e '
        use strict; use warnings;
        my ($file, $n, $ref, $record) = @ARGV;
        open my $g, "<:raw", $file or die; local $/; my $all = <$g>;
        open my $r, "<:raw", $ref or die; my $want = <$r>;
        my $rec = substr($all, 40 + $n * $record, $record);
        my ($name, $iw, $ih, $pw, $ph) = unpack("Z13 x12 C C v v", $rec);
        my ($off, $cells) = (0, 0);
        for my $i (0 .. $iw * $ih - 1) {
            my $w = unpack("v", substr($rec, 41 + 2 * $i, 2));
            my @got = (($w >> 10 & 31) * 255 / 31, ($w >> 5 & 31) * 255 / 31, ($w & 31) * 255 / 31);
            for my $c (0 .. 2) { $off += abs($got[$c] - ord(substr($want, 3 * $i + $c, 1))); $cells++ }
        }
        printf "%s %dx%d %dx%d %.0f\n", $name, $iw, $ih, $pw, $ph, $off / ($cells || 1);
    ' "$home_dir/photos.grp" "$1" "$ref/miv.rgb" "$RECORD"
}

# The colour of the picture on screen at a quarter and three quarters of
# its width and height, one letter each (R G B Y, "." for anything else):
# tmux reports every cell's colours (24-bit, 256 or 16 of them); a blank
# cell shows its background, a full block its foreground.
quarter_colours() {
    e2e_tmux capture-pane -p -e -N | perl -e '
        use strict; use warnings;
        binmode STDIN, ":encoding(UTF-8)";
        my @ansi = ([0,0,0], [205,0,0], [0,205,0], [205,205,0], [0,0,238], [205,0,205],
                    [0,205,205], [229,229,229], [127,127,127], [255,0,0], [0,255,0],
                    [255,255,0], [92,92,255], [255,0,255], [0,255,255], [255,255,255]);
        sub indexed { my $i = shift; return $ansi[$i] if $i < 16;
            if ($i < 232) { $i -= 16; my @l = map { $_ ? 55 + 40 * $_ : 0 } ($i / 36 % 6, $i / 6 % 6, $i % 6);
                return [@l] }
            my $g = 8 + 10 * ($i - 232); return [$g, $g, $g]; }
        my %named = (R => [255,0,0], G => [0,255,0], B => [0,0,255], Y => [255,255,0],
                     K => [0,0,0], W => [255,255,255], C => [0,255,255], M => [255,0,255],
                     g => [128,128,128]);
        sub named { my $c = shift; return "." unless $c;
            my ($best, $dist) = (".", 1e9);
            for my $k (keys %named) {
                my $d = 0; $d += ($c->[$_] - $named{$k}[$_])**2 for 0 .. 2;
                ($best, $dist) = ($k, $d) if $d < $dist;
            }
            return $best =~ /^[RGBY]$/ && $dist < 150**2 ? $best : "."; }
        my @grid;
        while (my $line = <STDIN>) {
            chomp $line;
            my ($fg, $bg, $rev, @row) = (undef, undef, 0);
            while (length $line) {
                if ($line =~ s/^\e\[([0-9;]*)m//) {
                    my @p = split /;/, ($1 eq "" ? "0" : $1);
                    while (@p) {
                        my $v = shift @p;
                        if ($v == 0) { ($fg, $bg, $rev) = (undef, undef, 0) }
                        elsif ($v == 7) { $rev = 1 } elsif ($v == 27) { $rev = 0 }
                        elsif (($v == 38 || $v == 48) && @p >= 4 && $p[0] == 2) {
                            shift @p; my $c = [splice @p, 0, 3];
                            if ($v == 38) { $fg = $c } else { $bg = $c } }
                        elsif (($v == 38 || $v == 48) && @p >= 2 && $p[0] == 5) {
                            shift @p; my $c = indexed(shift @p);
                            if ($v == 38) { $fg = $c } else { $bg = $c } }
                        elsif ($v >= 30 && $v <= 37) { $fg = $ansi[$v - 30] }
                        elsif ($v >= 90 && $v <= 97) { $fg = $ansi[$v - 82] }
                        elsif ($v >= 40 && $v <= 47) { $bg = $ansi[$v - 40] }
                        elsif ($v >= 100 && $v <= 107) { $bg = $ansi[$v - 92] }
                        elsif ($v == 39) { $fg = undef } elsif ($v == 49) { $bg = undef }
                    }
                } else {
                    my $ch = substr($line, 0, 1, "");
                    my ($f, $b) = $rev ? ($bg, $fg) : ($fg, $bg);
                    push @row, $ch eq " " ? named($b) : $ch eq "\x{2588}" ? named($f) : ".";
                }
            }
            push @grid, \@row;
        }
        # The bounding box of the coloured cells is the picture.
        my ($x0, $y0, $x1, $y1) = (1e9, 1e9, -1, -1);
        for my $y (0 .. $#grid) { for my $x (0 .. $#{$grid[$y]}) {
            next if $grid[$y][$x] eq ".";
            $x0 = $x if $x < $x0; $x1 = $x if $x > $x1; $y0 = $y if $y < $y0; $y1 = $y if $y > $y1 } }
        if ($x1 - $x0 < 8 || $y1 - $y0 < 4) { print "none\n"; exit }
        my @at;
        for my $fy (0.25, 0.75) { for my $fx (0.25, 0.75) {
            my $x = int($x0 + $fx * ($x1 - $x0) + 0.5); my $y = int($y0 + $fy * ($y1 - $y0) + 0.5);
            push @at, $grid[$y][$x] // "." } }
        print join("", @at), "\n";
    '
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
    read -r got_name miv pic off <<<"$(miv_report "$n")"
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
    seen=
    for ((i = 0; i < 200; ++i)); do
        if ! e2e_screen | grep -qF "VIMBRAL v1.0"; then
            seen=$(quarter_colours)
            [ "$seen" = RGBY ] && break
        fi
        sleep 0.05
    done
    [ "$seen" = RGBY ] || e2e_fail "$name shows its quarters as '$seen', not RGBY"
    e2e_step Space
    e2e_wait_for "VIMBRAL v1.0" 10 || e2e_fail "a key did not end the showing of $name"
done

e2e_quit
echo "PASS: today's photos catalogued and shown"
