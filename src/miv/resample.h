// Reducing a picture row by row into a MIV by area averaging.
#pragma once
#include "readers/picture.h"
#include <cstdint>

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
};
extern ResampleState resample;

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
