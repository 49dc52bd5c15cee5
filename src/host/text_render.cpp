// Text cells to terminal output. The terminal keeps what was drawn, so a
// frame is the difference from the last one; cursor moves only where a
// changed cell does not follow the one drawn before it.
#include "host/text_render.h"
#include "platform/cp437.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void draw_cursor(const TextRenderer& renderer, const TextCursor& cursor, std::string& out)
{
    // Callers hide the cursor at the start of the frame, so returning here leaves it hidden.
    if (!cursor.visible) {
        return;
    }
    cursor_to(cursor.row, cursor.col, out);
    if (renderer.cursor_shapes) {
        out += cursor.underline ? "\x1b[3 q" : "\x1b[1 q"; // blinking, as the PC's
    }
    out += "\x1b[?25h";
}

bool same_cursor(const TextCursor& a, const TextCursor& b)
{
    // Two hidden cursors are equal wherever they stand, so moving a hidden cursor produces no
    // output.
    if (a.visible != b.visible) {
        return false;
    }
    return !a.visible || (a.row == b.row && a.col == b.col && a.underline == b.underline);
}

// Lines of at most `width` characters, broken at spaces; a word longer than
// a line is cut.
std::vector<std::string> wrap_words(const std::string& text, int width)
{
    std::vector<std::string> lines;
    // With a width of 0 the cutting loop below would take nothing off the word and never end.
    if (width <= 0) {
        return lines;
    }
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // The remainder stays in `word` and may share its line with the next words: at width 5,
        // "abcdefgh" gives the line "abcde" and leaves "fgh". A word of exactly `width` characters
        // is not cut.
        while (word.size() > size_t(width)) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, size_t(width)));
            word.erase(0, size_t(width));
        }
        // Leading or repeated spaces give empty words; skipping them keeps extra blanks out of the
        // lines.
        if (word.empty()) {
            continue;
        }
        // The 1 is the joining space: at width 10, "hello" and "world" need 11 characters, so
        // "world" starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > size_t(width)) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TextCursor text_cursor_of(uint16_t shape, uint8_t row, uint8_t col)
{
    TextCursor cursor;
    // Positions outside the 80 x 25 screen are held at its last row or column, so row 30 becomes
    // 24.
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

void text_render_reset(TextRenderer& renderer)
{
    // To be called whenever something else has drawn on the screen or cleared it, since the saved
    // cells are then no longer what the terminal shows.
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
        // The strips to the right of and below the PC screen. A 100 x 30 window gets 20 columns
        // beside the 25 rows and 5 full rows beneath; at exactly 80 x 25 both are empty and
        // fill_black adds nothing.
        fill_black(TEXT_COLUMNS, 0, renderer.window_columns - TEXT_COLUMNS, TEXT_ROWS,
                   renderer.colours, out);
        fill_black(0, TEXT_ROWS, renderer.window_columns, renderer.window_rows - TEXT_ROWS,
                   renderer.colours, out);
    }
    // Matches no attribute byte, so the first cell drawn sets its colours whatever the terminal
    // had in force before.
    int attribute = -1;
    int at_row = -1, at_col = -1; // where the terminal's cursor is after the last cell
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            // Each cell is two bytes, the character and then its attribute, so row 1 starts at
            // byte 160.
            int i = (row * TEXT_COLUMNS + col) * 2;
            if (!full && cells[i] == renderer.cells[i] && cells[i + 1] == renderer.cells[i + 1]) {
                continue;
            }
            // Changed cells 3, 4 and 5 of a row need one move, to 3. After the last column at_col
            // is 80, which no cell has, so the next row always gets its own move and nothing
            // depends on wrapping.
            if (row != at_row || col != at_col) {
                cursor_to(row, col, out);
            }
            if (cells[i + 1] != attribute) {
                attribute = cells[i + 1];
                out += "\x1b[";
                out += attribute_sgr(uint8_t(attribute), renderer.colours);
                out += 'm';
            }
            out += cp437_utf8(cells[i]);
            at_row = row;
            at_col = col + 1;
        }
    }
    draw_cursor(renderer, cursor, out);
    out += "\x1b[?2026l";
    // Saved even when only the cursor changed, as the next frame is compared with both.
    memcpy(renderer.cells, cells, TEXT_CELL_BYTES);
    renderer.cursor = cursor;
    renderer.drawn = true;
}

// Leaves the renderer's saved state alone, so the caller has to reset it before the next text
// frame.
void render_size_notice(int columns, int rows, std::string& out)
{
    char text[160];
    snprintf(text, sizeof text,
             "Vimbral needs 80 x 25 characters; this terminal has %d x %d. "
             "Please make the window larger, or press %c to quit.",
             columns, rows, NOTICE_QUIT_KEY);
    out += "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    fill_black(0, 0, columns, rows, ColourKind::ANSI_16, out);
    out += "\x1b[";
    out += attribute_sgr(0x07, ColourKind::ANSI_16);
    out += 'm';
    std::vector<std::string> lines = wrap_words(text, columns);
    // Lines that do not fit the window's height are dropped, so a very small window shows only the
    // start of the notice.
    for (int row = 0; row < rows && row < int(lines.size()); ++row) {
        cursor_to(row, 0, out);
        out += lines[size_t(row)];
    }
    out += "\x1b[?2026l";
}
