// The 80 x 25 text cells as ANSI/ECMA-48 output: only the cells that changed
// since the last frame, code page 437 as UTF-8, the 16 PC colours.
#pragma once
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
    bool truecolor = false;    // 24-bit colours, else the 16 ANSI ones
    bool cursor_shapes = true; // the terminal takes DECSCUSR
    bool drawn = false;        // `cells` and `cursor` are on the screen
    uint8_t cells[TEXT_CELL_BYTES] = {};
    TextCursor cursor;
};

// The PC colours 0..15 as 8-bit red, green, blue.
extern const uint8_t PC_RGB[16][3];
// The cursor the BIOS shape stands for (CX = 2000h hides it).
TextCursor text_cursor_of(uint16_t shape, uint8_t row, uint8_t col);
// Whether the terminal the environment describes takes 24-bit colours:
// COLORTERM says so, or xterm itself (which does not set COLORTERM, and whose
// light grey of the 16 ANSI colours is hard to tell from white).
bool truecolor_terminal(char** environment);
// SGR parameters (no CSI, no "m") for a PC attribute.
std::string attribute_sgr(uint8_t attribute, bool truecolor);
// Appends what turns the screen from the last frame into this one, in one
// synchronized update; appends nothing when nothing changed. The first frame
// after text_render_reset clears the screen and draws every cell.
void render_text_frame(TextRenderer& renderer, const uint8_t* cells, const TextCursor& cursor,
                       std::string& out);
void text_render_reset(TextRenderer& renderer);
// The notice shown instead of the screen while the terminal is too small.
void render_size_notice(int columns, int rows, std::string& out);
