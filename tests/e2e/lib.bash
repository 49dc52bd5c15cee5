# Shared helpers for the whole-program runs in tmux. Each test sources this
# file, calls e2e_start with the program's command, and drives it with keys.

E2E_SOCKET="vimbral-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d /tmp/vimbral-e2e-XXXXXX)

e2e_tmux() {
    tmux -L "$E2E_SOCKET" -f /dev/null "$@"
}

# The tmux server of an earlier start has ended before the next one starts:
# a session started while it is still going away meets it and fails
# ("server exited unexpectedly"), as a busy machine showed.
e2e_stop_server() {
    local pid i=0
    pid=$(e2e_tmux display-message -p '#{pid}' 2>/dev/null)
    e2e_tmux kill-server 2>/dev/null
    [ -n "$pid" ] || return 0
    while kill -0 "$pid" 2>/dev/null && ((i++ < 200)); do sleep 0.05; done
}

e2e_cleanup() {
    e2e_tmux kill-server 2>/dev/null
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# The code CTest counts as a skipped test (SKIP_RETURN_CODE), not a pass.
E2E_SKIP=77

e2e_skip() {
    echo "SKIP: $*"
    exit $E2E_SKIP
}

e2e_need_tmux() {
    command -v tmux >/dev/null || e2e_skip "tmux is not installed"
}

e2e_need_convert() {
    command -v convert >/dev/null || e2e_skip "ImageMagick convert is not installed"
}

# e2e_each_worker_count "$0" "$@": unless E2E_WORKERS is set, runs the whole
# test again with one worker (each MIV made in its turn), then with eight,
# and ends with the first run that did not pass; with it set, goes on.
e2e_each_worker_count() {
    [ -z "${E2E_WORKERS:-}" ] || return 0
    local workers code
    for workers in 1 8; do
        E2E_WORKERS=$workers bash "$@"
        code=$?
        [ "$code" = 0 ] || exit "$code"
    done
    exit 0
}

# Sets E2E_CORPUS to ../shared/corpus, or skips when it is not there.
e2e_need_corpus() {
    E2E_CORPUS="$(dirname "${BASH_SOURCE[0]}")/../../../shared/corpus"
    [ -f "$E2E_CORPUS/jpeg/hopper.jpg" ] || e2e_skip "../shared/corpus is not there"
}

# e2e_need_unprivileged BINARY: sets E2E_RUN to the command that runs the
# program as a user whom file permissions bind: the binary itself for such a
# user; for root a copy of it in $E2E_DIR run through setpriv as "nobody"
# (who then owns $E2E_DIR). Skips when neither can be had.
e2e_need_unprivileged() {
    E2E_RUN=("$1")
    [ "$(id -u)" = 0 ] || return 0
    command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 ||
        e2e_skip "running as root without setpriv or a user nobody"
    mkdir -p "$E2E_DIR/home"
    cp "$1" "$E2E_DIR/vimbral"
    chmod 755 "$E2E_DIR" "$E2E_DIR/vimbral"
    chown -R nobody "$E2E_DIR"
    E2E_RUN=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$E2E_DIR/vimbral")
}

# e2e_start BINARY [ARGS...]: runs the program in a detached pane of
# E2E_COLUMNS x E2E_ROWS (100 x 30) in E2E_CWD ($E2E_DIR) with its own home
# and none of the caller's terminal settings (the runs look for 16-colour
# attributes); its exit code goes to $E2E_DIR/exit, then a shell with the
# prompt "e2e$ " takes over the pane. E2E_WORKERS, when set, is how many
# workers make MIVs (else the machine's cores).
e2e_start() {
    local cmd
    cmd=$(printf '%q ' "$@")
    [ -n "${E2E_WORKERS:-}" ] && cmd="VIMBRAL_WORKERS=$E2E_WORKERS $cmd"
    e2e_stop_server
    mkdir -p "$E2E_DIR/home"
    rm -f "$E2E_DIR/exit"
    e2e_tmux new-session -d -x "${E2E_COLUMNS:-100}" -y "${E2E_ROWS:-30}" \
        "cd '${E2E_CWD:-$E2E_DIR}'; env -u COLORTERM -u XTERM_VERSION -u VIMBRAL_GRAPHICS -u VIMBRAL_WORKERS HOME='$E2E_DIR/home' XDG_DATA_HOME= TERM=screen $cmd; echo EXIT=\$? > '$E2E_DIR/exit'; PS1='e2e\$ ' exec bash --norc --noprofile -i"
}

e2e_screen() {
    e2e_tmux capture-pane -p
}

# e2e_wait_for TEXT [SECONDS]: waits until TEXT is on the pane; fails after
# SECONDS (default 10).
e2e_wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; ++i)); do
        if e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# e2e_wait_exit [SECONDS]: waits until the program has ended; prints its code.
e2e_wait_exit() {
    local limit=${1:-10} i
    for ((i = 0; i < limit * 20; ++i)); do
        if [ -s "$E2E_DIR/exit" ]; then
            sed 's/^EXIT=//' "$E2E_DIR/exit"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

e2e_exited() {
    [ -s "$E2E_DIR/exit" ]
}

e2e_keys() {
    e2e_tmux send-keys "$@"
}

# e2e_step KEY...: one key at a time, so a busy machine does not merge them;
# ESC alone is told from a sequence only when nothing follows it at once.
e2e_step() {
    local key
    for key in "$@"; do
        e2e_keys "$key"
        sleep 0.1
        [ "$key" = Escape ] && sleep 0.2
    done
}

# e2e_new_group NAME: F1 in the group panel, NAME typed and entered.
e2e_new_group() {
    e2e_step F1
    e2e_wait_for "New group name?" 5 || e2e_fail "F1 did not ask for a group name"
    e2e_keys -l "$1"
    sleep 0.1
    e2e_step Enter
}

# e2e_quit: ESC and the exit confirmed; the program must end with code 0.
e2e_quit() {
    local code
    e2e_step Escape
    e2e_wait_for "Confirm exit?" 5 || e2e_fail "ESC did not ask to confirm the exit"
    e2e_step Enter
    code=$(e2e_wait_exit 10) || e2e_fail "the program did not end"
    [ "$code" = 0 ] || e2e_fail "exit code $code"
}

# e2e_wait_until COMMAND...: polls until the command succeeds (at most 10 s).
e2e_wait_until() {
    local i
    for ((i = 0; i < 200; ++i)); do
        if "$@"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

e2e_no_text() { ! e2e_screen | grep -qF -- "$1"; }

# e2e_size_is FILE BYTES: whether FILE is there and BYTES long.
e2e_size_is() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; }

e2e_fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    e2e_screen
    exit 1
}

# A record of a "gray" group of the default 72 x 54 MIVs: the 41-byte MIV
# header and a byte a pixel.
E2E_GRAY_RECORD=$((41 + 72 * 54))
# e2e_group_size COUNT [RECORD]: the length of a group file of COUNT records
# of RECORD bytes (default E2E_GRAY_RECORD) after its 40-byte header.
e2e_group_size() {
    echo $((40 + $1 * ${2:-$E2E_GRAY_RECORD}))
}

# e2e_group_file FILE WIDTH HEIGHT COUNT [SAID]: a "gray" group file of COUNT
# MIVs of WIDTH x HEIGHT named m00.gif, m01.gif, ... on the disk DISK, whose
# pixels are all 5 * n + 1; its header counts SAID MIVs (default COUNT).
e2e_group_file() {
    local file=$1 w=$2 h=$3 n=$4 said=${5:-$4} i
    {
        printf 'KWZVL\0\0\0'
        printf "\\x$(printf %02x "$w")\\x$(printf %02x "$h")"
        printf '\x0a\x0a\xff\xff\xff\x80\x80\x80'
        printf "\\x$(printf %02x $((said & 255)))\\x$(printf %02x $((said >> 8)))"
        head -c 20 /dev/zero
        for ((i = 0; i < n; ++i)); do
            printf 'm%02d.gif\0\0\0\0\0\0DISK\0\0\0\0\0\0\0\0' "$i"
            printf "\\x$(printf %02x "$w")\\x$(printf %02x "$h")\\x80\\x02\\xe0\\x01"
            head -c 10 /dev/zero
            head -c $((w * h)) /dev/zero | tr '\0' "\\$(printf %03o $(((5 * i + 1) & 255)))"
        done
    } >"$file"
}

# e2e_miv_report FILE N RECORD TYPE REF: record N (of RECORD bytes) of the
# group file FILE against REF, the 8-bit RGB picture its MIV should be: its
# name, image and picture sizes, and how far its colours are from REF (mean
# of a channel on the 8-bit scale). TYPE is the group's: gray (compared with
# REF's grey levels), dithered or color.
e2e_miv_report() {
    perl -e '
        use strict; use warnings;
        my ($file, $n, $record, $type, $ref) = @ARGV;
        open my $g, "<:raw", $file or die; local $/; my $all = <$g>;
        open my $r, "<:raw", $ref or die; my $want = <$r>;
        my $rec = substr($all, 40 + $n * $record, $record);
        my ($name, $iw, $ih, $pw, $ph) = unpack("Z13 x12 C C v v", $rec);
        my ($off, $cells) = (0, 0);
        for my $i (0 .. $iw * $ih - 1) {
            my @want = map { ord(substr($want, 3 * $i + $_, 1)) } 0 .. 2;
            my @got;
            if ($type eq "color") {
                my $w = unpack("v", substr($rec, 41 + 2 * $i, 2));
                @got = map { ($w >> $_ & 31) * 255 / 31 } 10, 5, 0;
            } elsif ($type eq "dithered") {
                my $b = ord(substr($rec, 41 + $i, 1));
                @got = (($b >> 5) * 255 / 7, ($b >> 2 & 7) * 255 / 7, ($b & 3) * 255 / 3);
            } else {
                my $grey = (30 * $want[0] + 59 * $want[1] + 11 * $want[2]) / 100;
                @want = ($grey) x 3;
                @got = (ord(substr($rec, 41 + $i, 1)) * 255 / 252) x 3;
            }
            for my $c (0 .. 2) { $off += abs($got[$c] - $want[$c]); $cells++ }
        }
        printf "%s %dx%d %dx%d %.0f\n", $name, $iw, $ih, $pw, $ph, $off / ($cells || 1);
    ' "$@"
}

# e2e_wait_quarters WANT: waits (10 s at most) until a picture, not the
# panels, is on the pane with the quarter colours WANT (as
# e2e_quarter_colours gives them); else prints the colours seen last and fails.
e2e_wait_quarters() {
    local seen= i
    for ((i = 0; i < 200; ++i)); do
        if ! e2e_screen | grep -qF "VIMBRAL v1.0"; then
            seen=$(e2e_quarter_colours)
            [ "$seen" = "$1" ] && return 0
        fi
        sleep 0.05
    done
    echo "$seen"
    return 1
}

# The colour of the picture on screen at a quarter and three quarters of
# its width and height, one letter each (R G B Y, "." for anything else):
# tmux reports every cell's colours (24-bit, 256 or 16 of them); a blank
# cell shows its background, a full block its foreground.
e2e_quarter_colours() {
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
