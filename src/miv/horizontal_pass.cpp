// The horizontal pass: one source row reduced to out_width MIV columns.
#include "miv/detail/making.h"
#include "miv/resample.h"

namespace {

// Where the current MIV column ends, in source pixels.
struct ColumnEnd {
    uint32_t position; // x 10000
    uint32_t boundary; // the source pixel that straddles the end
    int32_t weight;    // percent of that pixel inside the column
};

ColumnEnd first_column_end()
{
    return {resample.x_step, resample.x_step / STEP_UNIT, resample.x_fraction};
}

void next_column_end(ColumnEnd& end)
{
    end.position += resample.x_step;
    end.boundary = end.position / STEP_UNIT;
    end.weight = int32_t(end.position % STEP_UNIT / WEIGHT_UNIT);
}

} // namespace

int grey_level(int index)
{
    const uint8_t* entry = picture_info.palette[index];
    return (30 * entry[0] + 59 * entry[1] + 11 * entry[2]) / 100;
}

void resample_row_grey(uint8_t* row, uint16_t length)
{
    uint8_t grey[256];
    for (int i = 0; i < 256; ++i) {
        grey[i] = uint8_t(grey_level(i));
    }
    for (uint32_t j = 0; j < length; ++j) {
        row[j] = grey[row[j]];
    }
    uint8_t* out = resample.work_row;
    int32_t sum = 0;
    uint16_t column = 0;
    ColumnEnd end = first_column_end();
    for (uint32_t j = 0; j < length; ++j) {
        int32_t p = row[j];
        if (j < end.boundary) {
            sum += p;
            continue;
        }
        sum += p * end.weight / 100;
        if (column < resample.out_width) {
            out[column] = uint8_t(step_average(sum, resample.x_divisor));
        }
        ++column;
        sum = p * (100 - end.weight) / 100;
        next_column_end(end);
    }
    // The last column ends on the row's end, where nothing is left to split.
    if (column < resample.out_width) {
        out[column] = uint8_t(step_average(sum, resample.x_divisor));
    }
}

void resample_row_colour(const uint8_t* row, uint16_t length)
{
    uint8_t* out = resample.work_row_rgb;
    int32_t sum[3] = {0, 0, 0};
    uint16_t column = 0;
    ColumnEnd end = first_column_end();
    for (uint32_t j = 0; j < length; ++j) {
        const uint8_t* p = picture_info.palette[row[j]];
        if (j < end.boundary) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            sum[k] += p[k] * end.weight / 100;
            if (column < resample.out_width) {
                out[column * 3 + k] = uint8_t(step_average(sum[k], resample.x_divisor));
            }
            sum[k] = p[k] * (100 - end.weight) / 100;
        }
        ++column;
        next_column_end(end);
    }
    if (column < resample.out_width) {
        for (int k = 0; k < 3; ++k) {
            out[column * 3 + k] = uint8_t(step_average(sum[k], resample.x_divisor));
        }
    }
}
