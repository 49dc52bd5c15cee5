// Reducing a picture row by row into a MIV by area averaging.
#pragma once
#include "readers/picture.h"
#include "store/group_store.h"
#include <cstdint>

// Where a making puts the MIV: its pixels (PIXEL_BLOCK_SIZE bytes, aligned
// for 16-bit words) and the header that gets its sizes.
struct MivOutput {
    uint8_t* pixels;
    MivHeader* header;
};

// One making's whole resampling state, from begin_resample to the end of
// the maker.
struct ResampleState {
    uint32_t x_step, y_step;
    uint16_t x_divisor, y_divisor, x_fraction, y_fraction;
    uint16_t out_width, out_height; // in the frame of the rows as they come
    uint32_t y_position;
    uint32_t y_boundary; // 32 bits: past a 65535-row picture's end it goes beyond 16
    uint16_t y_weight;
    uint32_t source_row; // rows come so far
    uint16_t rows_done, out_index;
    uint8_t* work_row;        // 200 grey levels
    uint8_t* work_row_rgb;    // 200 x 3 levels
    int32_t* column_sums;     // 200
    int32_t* column_sums_rgb; // 200 x 3
    // The rows the reader delivers: their size, their order, and how the
    // MIV made of them turns upright.
    RowLayout rows;
    // Interlaced rows: every MIV row keeps its own sums, out_height x
    // out_width (x 3), until the last row has come.
    int32_t* kept_sums;
    // The palette's red, green and blue levels side by side, for the colour
    // pass, and the palette they were packed from: packed again only when
    // the reading's PictureInfo has another (begin_resample clears it).
    uint64_t packed_levels[256];
    uint8_t packed_palette[256][3];
    bool packed;
    // Set by the owner before begin_resample: the reading whose rows come
    // (its PictureInfo, and its port for the question, the window and ESC),
    // the group's MIV size and the "Keep aspect ratio" option (0 No, 1 Yes,
    // 2 Ask), and where the MIV goes (a null part is the PixelBlock or
    // current_header).
    PictureReading* reading;
    uint16_t miv_width, miv_height;
    uint8_t keep_aspect;
    MivOutput target;
    // What the making writes to, from begin_resample on.
    MivOutput out;
};

// The main thread's making, on main_reading, the open group and the setup.
extern ResampleState resample;

// The makers and their parts as the description names them, on the main
// thread's making (the PixelBlock, current_header and the screen).
int make_grey_miv(const char* name, PicKind kind);
int make_colour_miv(const char* name, PicKind kind);
// `rows`: how the rows will come; the picture's own size, upright and in
// order, when null.
int begin_resample(bool colour, const RowLayout* rows = nullptr);
int grey_row_sink(uint8_t* row, uint16_t length);
int colour_row_sink(uint8_t* row, uint16_t length);
void resample_row_grey(uint8_t* row, uint16_t length);
void resample_row_colour(const uint8_t* row, uint16_t length);
int grey_level(int index);
void show_progress(int row_number);

// The same on any making, whose owner has set its reading, MIV size, option
// and target.
int begin_resample(ResampleState& r, bool colour, const RowLayout* rows = nullptr);
RowSink grey_row_sink(ResampleState& r);
RowSink colour_row_sink(ResampleState& r);
int grey_level(const PictureInfo& info, int index);
// The making's target with its null parts filled in.
MivOutput miv_output(const ResampleState& r);
