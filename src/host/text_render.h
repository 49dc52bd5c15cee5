// The 80 x 25 text cells as ANSI/ECMA-48 output: only the cells that changed
// since the last frame, code page 437 as UTF-8, the 16 PC colours.
#pragma once
#include "host/terminal_colours.h"
#include <cstdint>
#include <string>

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr int TEXT_CELL_BYTES = TEXT_COLUMNS * TEXT_ROWS * 2;

struct TextCursor {
    int row = 0, col = 0;
    bool visible = false;
    bool underline = true; // else a block
};

struct TextRenderer {
    ColourKind colours = ColourKind::ANSI_16;
    bool cursor_shapes = true; // the terminal takes DECSCUSR
    // The window, painted black beyond the 80 x 25 cells in a full frame.
    int window_columns = TEXT_COLUMNS, window_rows = TEXT_ROWS;
    bool drawn = false; // `cells` and `cursor` are on the screen
    uint8_t cells[TEXT_CELL_BYTES] = {};
    TextCursor cursor;
};

// The cursor the BIOS shape stands for (CX = 2000h hides it).
TextCursor text_cursor_of(uint16_t shape, uint8_t row, uint8_t col);
// Appends what turns the screen from the last frame into this one, in one
// synchronized update; appends nothing when nothing changed. The first frame
// after text_render_reset clears the window to black and draws every cell.
void render_text_frame(TextRenderer& renderer, const uint8_t* cells, const TextCursor& cursor,
                       std::string& out);
void text_render_reset(TextRenderer& renderer);
// The notice shown instead of the screen while the terminal is too small,
// wrapped at spaces to the window's width. It names the key that ends the
// program (in either case), the one way out besides a larger window.
constexpr int NOTICE_QUIT_KEY = 'q';
void render_size_notice(int columns, int rows, std::string& out);
