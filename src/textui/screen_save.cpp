// Copies of screen rectangles into far blocks and back.
#include "platform/memory.h"
#include "textui/detail/screen_cells.h"
#include "textui/text_screen.h"
#include <cstring>

namespace {

// Copies the rectangle's cells between the screen and the block (rows one
// after the other, width * 2 bytes each); cells off the screen are skipped.
void copy_rect(uint16_t block, int x, int y, int width, int height, bool to_block)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    uint8_t* data = far_ptr(block);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            uint8_t* cell = screen_cell(x + col, y + row);
            if (!cell) {
                continue;
            }
            uint8_t* saved = data + size_t(row * width + col) * 2;
            if (to_block) {
                std::memcpy(saved, cell, 2);
            } else {
                std::memcpy(cell, saved, 2);
            }
        }
    }
}

} // namespace

void save_rect(uint16_t block, int x, int y, int width, int height)
{
    copy_rect(block, x, y, width, height, true);
}

void restore_rect(uint16_t block, int x, int y, int width, int height)
{
    copy_rect(block, x, y, width, height, false);
}

void save_screen()
{
    save_rect(text_screen.save_block, 0, 0, text_screen.columns, text_screen.rows);
}

void restore_screen()
{
    restore_rect(text_screen.save_block, 0, 0, text_screen.columns, text_screen.rows);
}
