// Text cells to terminal output. The terminal keeps what was drawn, so a
// frame is the difference from the last one; cursor moves only where a
// changed cell does not follow the one drawn before it.
#include "host/text_render.h"
#include "host/cp437.h"
#include <cstdio>
#include <cstring>
#include <glib.h>

const uint8_t PC_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

// PC colour order is blue=1, red=4; ANSI's is red=1, blue=4.
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void colour_sgr(int colour, bool background, bool truecolor, std::string& out)
{
    char buf[48];
    if (truecolor) {
        snprintf(buf, sizeof buf, "%d;2;%d;%d;%d", background ? 48 : 38, PC_RGB[colour][0],
                 PC_RGB[colour][1], PC_RGB[colour][2]);
    } else {
        int base = (background ? 40 : 30) + (colour >= 8 ? 60 : 0);
        snprintf(buf, sizeof buf, "%d", base + ANSI_OF_PC[colour & 7]);
    }
    out += buf;
}

void move_to(int row, int col, std::string& out)
{
    char buf[32];
    snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
    out += buf;
}

void draw_cursor(const TextRenderer& renderer, const TextCursor& cursor, std::string& out)
{
    if (!cursor.visible) {
        return;
    }
    move_to(cursor.row, cursor.col, out);
    if (renderer.cursor_shapes) {
        out += cursor.underline ? "\x1b[3 q" : "\x1b[1 q"; // blinking, as the PC's
    }
    out += "\x1b[?25h";
}

bool same_cursor(const TextCursor& a, const TextCursor& b)
{
    if (a.visible != b.visible) {
        return false;
    }
    return !a.visible || (a.row == b.row && a.col == b.col && a.underline == b.underline);
}

} // namespace

bool truecolor_terminal(char** environment)
{
    const char* colorterm = g_environ_getenv(environment, "COLORTERM");
    if (colorterm && (strcmp(colorterm, "truecolor") == 0 || strcmp(colorterm, "24bit") == 0)) {
        return true;
    }
    // XTERM_VERSION passes on to what runs inside xterm; only xterm's own TERM
    // means xterm draws the cells (not tmux or screen started from it).
    const char* term = g_environ_getenv(environment, "TERM");
    return g_environ_getenv(environment, "XTERM_VERSION") && term && strncmp(term, "xterm", 5) == 0;
}

TextCursor text_cursor_of(uint16_t shape, uint8_t row, uint8_t col)
{
    TextCursor cursor;
    cursor.row = row < TEXT_ROWS ? row : TEXT_ROWS - 1;
    cursor.col = col < TEXT_COLUMNS ? col : TEXT_COLUMNS - 1;
    int start = shape >> 8 & 0x1F;
    int end = shape & 0x1F;
    // Bit 5 of the start line (2000h) turns the cursor off; so does a start
    // below the end line.
    cursor.visible = !(shape & 0x2000) && start <= end;
    cursor.underline = start >= 5;
    return cursor;
}

std::string attribute_sgr(uint8_t attribute, bool truecolor)
{
    std::string out;
    colour_sgr(attribute & 0x0F, false, truecolor, out);
    out += ';';
    colour_sgr(attribute >> 4, true, truecolor, out);
    return out;
}

void text_render_reset(TextRenderer& renderer)
{
    renderer.drawn = false;
}

void render_text_frame(TextRenderer& renderer, const uint8_t* cells, const TextCursor& cursor,
                       std::string& out)
{
    bool full = !renderer.drawn;
    if (!full && memcmp(renderer.cells, cells, TEXT_CELL_BYTES) == 0 &&
        same_cursor(renderer.cursor, cursor)) {
        return;
    }
    out += "\x1b[?2026h\x1b[?25l";
    if (full) {
        out += "\x1b[0m\x1b[H\x1b[2J";
    }
    int attribute = -1;
    int at_row = -1, at_col = -1; // where the terminal's cursor is after the last cell
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            int i = (row * TEXT_COLUMNS + col) * 2;
            if (!full && cells[i] == renderer.cells[i] && cells[i + 1] == renderer.cells[i + 1]) {
                continue;
            }
            if (row != at_row || col != at_col) {
                move_to(row, col, out);
            }
            if (cells[i + 1] != attribute) {
                attribute = cells[i + 1];
                out += "\x1b[";
                out += attribute_sgr(uint8_t(attribute), renderer.truecolor);
                out += 'm';
            }
            out += cp437_utf8(cells[i]);
            at_row = row;
            at_col = col + 1;
        }
    }
    draw_cursor(renderer, cursor, out);
    out += "\x1b[?2026l";
    memcpy(renderer.cells, cells, TEXT_CELL_BYTES);
    renderer.cursor = cursor;
    renderer.drawn = true;
}

void render_size_notice(int columns, int rows, std::string& out)
{
    char text[160];
    snprintf(text, sizeof text,
             "Vimbral needs 80 x 25 characters; this terminal has %d x %d. "
             "Please make the window larger.",
             columns, rows);
    out += "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[?7h";
    out += text;
    out += "\x1b[?7l\x1b[?2026l";
}
