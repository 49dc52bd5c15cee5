// Reducing a picture row by row into a MIV by area averaging.
#pragma once
#include "readers/picture.h"
#include <cstdint>

struct ResampleState {
    uint32_t x_step, y_step;
    uint16_t x_divisor, y_divisor, x_fraction, y_fraction;
    uint16_t out_width, out_height;
    uint32_t y_position;
    uint16_t y_boundary, y_weight;
    uint16_t source_row, rows_done, out_index;
    uint8_t* work_row;        // 200 grey levels
    uint8_t* work_row_rgb;    // 200 x 3 levels
    int32_t* column_sums;     // 200
    int32_t* column_sums_rgb; // 200 x 3
};
extern ResampleState resample;

int make_grey_miv(const char* name, PicKind kind);
int make_colour_miv(const char* name, PicKind kind);
int begin_resample(bool colour);
int grey_row_sink(uint8_t* row, uint16_t length);
int colour_row_sink(uint8_t* row, uint16_t length);
void resample_row_grey(uint8_t* row, uint16_t length);
void resample_row_colour(const uint8_t* row, uint16_t length);
int grey_level(int index);
void show_progress(int row_number);
