// PC colours to SGR parameters for the three kinds of terminal colour, and
// the kind a terminal has, from its environment and terminfo.
#include "host/terminal_colours.h"
#include <cstdio>
#include <cstring>
#include <glib.h>
extern "C" { // the header has no C++ guard of its own
#include <unibilium.h>
}

const uint8_t PC_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

// PC colour order is blue=1, red=4; ANSI's is red=1, blue=4.
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
constexpr int DIRECT_COUNT = 1 << 24;

void palette_rgb(int entry, int rgb[3])
{
    if (entry >= 232) {
        rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (entry - 232);
        return;
    }
    int cube = entry - 16;
    rgb[0] = CUBE_LEVELS[cube / 36];
    rgb[1] = CUBE_LEVELS[cube / 6 % 6];
    rgb[2] = CUBE_LEVELS[cube % 6];
}

void colour_sgr(int colour, bool background, ColourKind kind, std::string& out)
{
    char buf[48];
    switch (kind) {
    case ColourKind::DIRECT:
        snprintf(buf, sizeof buf, "%d;2;%d;%d;%d", background ? 48 : 38, PC_RGB[colour][0],
                 PC_RGB[colour][1], PC_RGB[colour][2]);
        break;
    case ColourKind::PALETTE_256:
        snprintf(buf, sizeof buf, "%d;5;%d", background ? 48 : 38, palette_entry_of(colour));
        break;
    case ColourKind::ANSI_16:
        snprintf(buf, sizeof buf, "%d",
                 (background ? 40 : 30) + (colour >= 8 ? 60 : 0) + ANSI_OF_PC[colour & 7]);
        break;
    }
    out += buf;
}

bool equals(const char* text, const char* value)
{
    return text && strcmp(text, value) == 0;
}

bool starts_with(const char* text, const char* prefix)
{
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

} // namespace

int palette_entry_of(int pc_colour)
{
    const uint8_t* want = PC_RGB[pc_colour & 15];
    int best = 16, best_distance = -1;
    for (int entry = 16; entry < 256; ++entry) {
        int rgb[3];
        palette_rgb(entry, rgb);
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            distance += (rgb[c] - want[c]) * (rgb[c] - want[c]);
        }
        if (best_distance < 0 || distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return best;
}

int terminfo_colours(const char* term)
{
    if (!term || !*term) {
        return 0;
    }
    unibi_term* entry = unibi_from_term(term);
    if (!entry) {
        return 0;
    }
    int count = unibi_get_num(entry, unibi_max_colors);
    unibi_destroy(entry);
    return count > 0 ? count : 0;
}

ColourKind colour_kind_of(char** environment, int terminfo_count)
{
    const char* colorterm = g_environ_getenv(environment, "COLORTERM");
    if (equals(colorterm, "truecolor") || equals(colorterm, "24bit")) {
        return ColourKind::DIRECT;
    }
    // xterm and mlterm take 24-bit colours but do not say so in COLORTERM.
    // Their variables pass on to what runs inside them; only their own TERM
    // means they draw the cells (not tmux or screen started from them).
    const char* term = g_environ_getenv(environment, "TERM");
    if ((g_environ_getenv(environment, "XTERM_VERSION") && starts_with(term, "xterm")) ||
        (g_environ_getenv(environment, "MLTERM") && starts_with(term, "mlterm")) ||
        terminfo_count >= DIRECT_COUNT) {
        return ColourKind::DIRECT;
    }
    if ((term && strstr(term, "256color")) || terminfo_count >= 256) {
        return ColourKind::PALETTE_256;
    }
    return ColourKind::ANSI_16;
}

ColourKind terminal_colour_kind(char** environment)
{
    return colour_kind_of(environment, terminfo_colours(g_environ_getenv(environment, "TERM")));
}

std::string attribute_sgr(uint8_t attribute, ColourKind kind)
{
    std::string out;
    int foreground = attribute & 0x0F;
    if (kind == ColourKind::ANSI_16) {
        if (attribute == 0x7F) {
            out += "0;4;"; // white on a light grey bar: underlined black, so it can be read
            foreground = 0;
        } else {
            out += attribute & 0x08 ? "0;1;" : "0;";
        }
    }
    colour_sgr(foreground, false, kind, out);
    out += ';';
    colour_sgr(attribute >> 4, true, kind, out);
    return out;
}

void cursor_to(int row, int column, std::string& out)
{
    char move[32];
    snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
    out += move;
}

void fill_black(int column, int row, int columns, int rows, ColourKind kind, std::string& out)
{
    if (columns <= 0 || rows <= 0) {
        return;
    }
    out += "\x1b[";
    out += attribute_sgr(0x00, kind);
    out += 'm';
    std::string blanks(size_t(columns), ' ');
    for (int r = row; r < row + rows; ++r) {
        cursor_to(r, column, out);
        out += blanks;
    }
}
