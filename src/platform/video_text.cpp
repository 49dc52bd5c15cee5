// Text mode 3: the cells at B800h, the cursor and console output.
#include "platform/detail/video_state.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <cstring>

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr size_t CELL_BYTES = 2; // character, attribute

uint8_t* text_cells()
{
    return far_ptr(TEXT_SCREEN_SEG);
}

void scroll_up()
{
    uint8_t* cells = text_cells();
    std::memmove(cells, cells + COLUMNS * CELL_BYTES, CELL_BYTES * COLUMNS * (ROWS - 1));
    for (int c = 0; c < COLUMNS; ++c) {
        cells[((ROWS - 1) * COLUMNS + c) * CELL_BYTES] = ' ';
        cells[((ROWS - 1) * COLUMNS + c) * CELL_BYTES + 1] = TEXT_BLANK_ATTR;
    }
}

void line_feed()
{
    if (video.cursor_row + 1 < ROWS) {
        ++video.cursor_row;
    } else {
        scroll_up();
    }
}

} // namespace

void clear_text_cells()
{
    uint8_t* cells = text_cells();
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        cells[i * CELL_BYTES] = ' ';
        cells[i * CELL_BYTES + 1] = TEXT_BLANK_ATTR;
    }
}

// INT 10h AH=01h
void bios_set_cursor_shape(uint16_t cx)
{
    video.cursor_shape = cx;
    ++video.changes;
}

// INT 10h AH=02h, page 0
void bios_set_cursor_pos(uint8_t row, uint8_t col)
{
    video.cursor_row = row;
    video.cursor_col = col;
    ++video.changes;
}

// INT 10h AH=0Eh: the character goes at the cursor, which moves on. The
// attribute of the cell stays; graphics modes show nothing.
void bios_teletype(char c)
{
    if (video.graphics) {
        return;
    }
    switch (c) {
    case '\r':
        video.cursor_col = 0;
        break;
    case '\n':
        line_feed();
        break;
    case '\b':
        if (video.cursor_col > 0) {
            --video.cursor_col;
        }
        break;
    case '\a':
        return;
    default:
        if (video.cursor_row >= ROWS || video.cursor_col >= COLUMNS) {
            // A cursor put outside the screen: write from the last row's start.
            video.cursor_row = video.cursor_row >= ROWS ? ROWS - 1 : video.cursor_row;
            video.cursor_col = 0;
            line_feed();
        }
        text_cells()[(video.cursor_row * COLUMNS + video.cursor_col) * CELL_BYTES] = uint8_t(c);
        if (++video.cursor_col >= COLUMNS) {
            video.cursor_col = 0;
            line_feed();
        }
        break;
    }
    ++video.changes;
}

// A blank shows nothing: a space (or NUL, or FFh) on a black background.
bool text_screen_in_use()
{
    const uint8_t* cells = text_cells();
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        uint8_t c = cells[i * CELL_BYTES];
        bool empty_glyph = c == ' ' || c == 0 || c == 0xFF;
        if (!empty_glyph || (cells[i * CELL_BYTES + 1] & 0x70) != 0) {
            return true;
        }
    }
    return false;
}
