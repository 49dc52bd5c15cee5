// Graphics modes on a terminal: the frame buffer (through the DAC for 8-bit
// modes) as a picture centred in the window, with the best the terminal
// offers: kitty graphics, sixel, iTerm2 images, or Unicode blocks through
// libchafa. Pictures in pixels are scaled by the host itself (by a whole
// factor where there is room); sixel ones are also written by it, with a
// palette of the picture's own colours (the DAC's exactly where they are
// 256 or fewer).
#pragma once
#include "host/terminal_colours.h"
#include <chafa.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PixelMode { SYMBOLS, SIXEL, KITTY, ITERM };

// What the picture is drawn from: video memory as the adapter holds it.
struct FrameSource {
    const uint8_t* pixels; // rows of width pixels, 1 byte (8-bit) or 2 (5:5:5)
    size_t length;         // bytes at pixels
    int width, height, bits;
    const uint8_t (*dac)[3]; // 6-bit levels, for 8-bit modes
};

// The terminal's text area: cells and the pixel size of one cell.
struct TermGeometry {
    int columns, rows;
    int cell_width, cell_height;
};

// No screen has more pixels than this either way (an 8K one has 7680 x
// 4320), and no cell more than MAX_CELL_SIDE: sizes beyond them come from a
// terminal's mistake or from an answer typed in, and a picture composed
// for them would take gigabytes.
constexpr int MAX_SCREEN_SIDE = 8192;
constexpr int MAX_CELL_SIDE = 256;

// The geometry a picture is drawn for: cells of 1 to MAX_CELL_SIDE pixels
// each way, at least one of them.
TermGeometry drawable_geometry(const TermGeometry& terminal);

// Cells a picture in Unicode blocks was drawn into (none: 0 columns).
struct SymbolCells {
    int column = 0, row = 0, columns = 0, rows = 0;
};

struct GraphicsOutput {
    PixelMode mode = PixelMode::SYMBOLS;
    ColourKind colours = ColourKind::DIRECT; // for Unicode blocks
    bool console_font = false;               // the Linux console: only its few block glyphs
    ChafaTermInfo* info = nullptr;
    ChafaCanvasConfig* config = nullptr;
    ChafaCanvas* canvas = nullptr;
    int sixel_width = 0, sixel_height = 0; // the largest sixel picture, 0: not known
    int canvas_key[4] = {};                // columns, rows, cell width, cell height of `canvas`
    SymbolCells symbol_cells;              // what the last picture in blocks covered
    std::vector<uint8_t> rgba;             // the frame
    std::vector<uint8_t> shown;            // RGBA: the frame at its shown size, when cut
    std::vector<uint8_t> image;            // RGBA: the scaled picture and black around it
    std::vector<uint8_t> indexes;          // `image` as palette indexes, for sixel
    uint8_t palette[256][3] = {};
};

// Where a picture in pixels goes: the picture's size as drawn, the image
// drawn (the picture at left, top in it, black around) and the cell it
// starts at. A picture a few pixels larger than the window is drawn in part:
// of its shown size, the rows and columns from cut_left, cut_top.
struct PicturePlace {
    int width, height;
    int image_width, image_height, left, top;
    int column, row;
    int shown_width = 0, shown_height = 0, cut_left = 0, cut_top = 0;
};

// VIMBRAL_GRAPHICS=kitty|sixel|iterm|symbols; false for anything else.
bool parse_graphics_setting(const char* text, PixelMode* mode);
// Sets the output up for the terminal the environment describes (chafa's
// terminal database, VIMBRAL_GRAPHICS, whether a multiplexer is in between,
// its colours) and whether its device attributes listed sixel. Unicode
// blocks are made as the chafa command makes them by default.
void graphics_output_open(GraphicsOutput& output, char** environment, bool sixel_answer);
void graphics_output_close(GraphicsOutput& output);

// The frame as 8-bit RGBA (6-bit DAC levels and 5-bit channels scaled to 0..255).
void frame_rgba(const FrameSource& frame, std::vector<uint8_t>& rgba);
// How many cells a picture in Unicode blocks takes: as large as fits, with
// the mode's shape (320 x 200 and 640 x 400 are shown 4:3, as on a PC monitor).
void fit_picture(int width, int height, const TermGeometry& area, int* columns, int* rows);
// Where a picture in pixels goes in the window: scaled as fit_picture_in
// says to fit above the last row (a picture that reaches it scrolls the
// screen), within the largest sixel picture the terminal takes and within
// MAX_SCREEN_SIDE, centred.
PicturePlace place_picture(const GraphicsOutput& output, const FrameSource& frame,
                           const TermGeometry& terminal);
// The image place_picture describes, in output.image.
void compose_picture(GraphicsOutput& output, const FrameSource& frame, const PicturePlace& place);
// Appends the picture centred in the window, drawn over what is there.
void render_picture(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                    std::string& out);
// Appends what takes away pictures the terminal keeps apart from its cells.
void clear_pictures(const GraphicsOutput& output, std::string& out);
