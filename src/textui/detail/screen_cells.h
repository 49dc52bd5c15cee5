// Direct access to the text screen's cells, shared by the output files.
#pragma once
#include "platform/memory.h"
#include "textui/text_screen.h"
#include <cstdint>

// Host pointer to the cell at column x, row y, or nullptr off the screen.
inline uint8_t* screen_cell(int x, int y)
{
    if (x < 0 || y < 0 || x >= text_screen.columns || y >= text_screen.rows) {
        return nullptr;
    }
    return far_ptr(text_screen.screen_seg, uint16_t((y * text_screen.columns + x) * 2));
}

inline void put_cell(int x, int y, int ch, int attr)
{
    if (uint8_t* cell = screen_cell(x, y)) {
        cell[0] = uint8_t(ch);
        cell[1] = uint8_t(attr);
    }
}

// Keeps the cursor's cell offset in step with its column and row.
inline void set_cursor(int x, int y)
{
    text_screen.cursor_x = int16_t(x);
    text_screen.cursor_y = int16_t(y);
    text_screen.cell_offset = int16_t((y * text_screen.columns + x) * 2);
}
