// The horizontal pass: one source row reduced to out_width MIV columns.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include <algorithm>
#include <cstring>

namespace {

// Where the current MIV column ends, in source pixels.
struct ColumnEnd {
    uint32_t position; // x 10000
    uint32_t boundary; // the source pixel that straddles the end
    int32_t weight;    // percent of that pixel inside the column
};

ColumnEnd first_column_end(const ResampleState& r)
{
    return {r.x_step, r.x_step / STEP_UNIT, r.x_fraction};
}

void next_column_end(const ResampleState& r, ColumnEnd& end)
{
    end.position += r.x_step;
    end.boundary = end.position / STEP_UNIT;
    end.weight = int32_t(end.position % STEP_UNIT / WEIGHT_UNIT);
}

// The colour pass adds the three channels of a pixel in one 64-bit add, each
// channel in its own 21-bit lane. A lane holds 8192 levels of up to 255, so
// runs are added in pieces of that many pixels and then spread out.
constexpr int LANE_BITS = 21;
constexpr uint64_t LANE_MASK = (uint64_t(1) << LANE_BITS) - 1;
constexpr uint32_t LANE_PIXELS = 8192;

void pack_palette(const PictureInfo& info, ResampleState& r)
{
    if (r.packed && std::memcmp(r.packed_palette, info.palette, sizeof r.packed_palette) == 0) {
        return;
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t* p = info.palette[i];
        r.packed_levels[i] =
            uint64_t(p[0]) | uint64_t(p[1]) << LANE_BITS | uint64_t(p[2]) << (2 * LANE_BITS);
    }
    std::memcpy(r.packed_palette, info.palette, sizeof r.packed_palette);
    r.packed = true;
}

// Adds the levels of pixels from..to-1 wholly inside the current column,
// two pixels at a time into two sums, so that neither add waits on the other.
void add_colour_run(const uint64_t packed_levels[256], const uint8_t* row, uint32_t from,
                    uint32_t to, int32_t sum[3])
{
    while (from < to) {
        uint32_t piece_end = std::min(to, from + LANE_PIXELS);
        uint64_t lanes = 0;
        uint64_t odd_lanes = 0;
        for (; from + 1 < piece_end; from += 2) {
            lanes += packed_levels[row[from]];
            odd_lanes += packed_levels[row[from + 1]];
        }
        if (from < piece_end) {
            lanes += packed_levels[row[from++]];
        }
        for (uint64_t l : {lanes, odd_lanes}) {
            sum[0] += int32_t(l & LANE_MASK);
            sum[1] += int32_t(l >> LANE_BITS & LANE_MASK);
            sum[2] += int32_t(l >> (2 * LANE_BITS));
        }
    }
}

// Turns pixels from..to-1 into grey levels and adds them: they lie wholly
// inside the current column.
int32_t add_grey_run(uint8_t* row, uint32_t from, uint32_t to, const uint8_t grey[256])
{
    int32_t sum = 0;
    for (; from < to; ++from) {
        row[from] = grey[row[from]];
        sum += row[from];
    }
    return sum;
}

} // namespace

int grey_level(const PictureInfo& info, int index)
{
    const uint8_t* entry = info.palette[index];
    return (30 * entry[0] + 59 * entry[1] + 11 * entry[2]) / 100;
}

int grey_level(int index)
{
    return grey_level(picture_info, index);
}

void resample_row_grey(uint8_t* row, uint16_t length)
{
    grey_pass(resample, row, length);
}

void resample_row_colour(const uint8_t* row, uint16_t length)
{
    colour_pass(resample, row, length);
}

void grey_pass(ResampleState& r, uint8_t* row, uint16_t length)
{
    const PictureInfo& info = r.reading->info;
    uint8_t grey[256];
    for (int i = 0; i < 256; ++i) {
        grey[i] = uint8_t(grey_level(info, i));
    }
    uint8_t* out = r.work_row;
    int32_t sum = 0;
    uint16_t column = 0;
    ColumnEnd end = first_column_end(r);
    uint32_t j = 0;
    while (j < length) {
        // Pixels before the boundary lie wholly inside the column.
        uint32_t run_end = std::max(j, std::min<uint32_t>(end.boundary, length));
        sum += add_grey_run(row, j, run_end, grey);
        j = run_end;
        if (j == length) {
            break;
        }
        // Pixel j straddles the column's end: split in whole percent.
        row[j] = grey[row[j]];
        int32_t p = row[j];
        sum += p * end.weight / 100;
        if (column < r.out_width) {
            out[column] = uint8_t(step_average(sum, r.x_divisor));
        }
        ++column;
        sum = p * (100 - end.weight) / 100;
        next_column_end(r, end);
        ++j;
    }
    // The last column ends on the row's end, where nothing is left to split.
    if (column < r.out_width) {
        out[column] = uint8_t(step_average(sum, r.x_divisor));
    }
}

void colour_pass(ResampleState& r, const uint8_t* row, uint16_t length)
{
    const PictureInfo& info = r.reading->info;
    pack_palette(info, r);
    uint8_t* out = r.work_row_rgb;
    int32_t sum[3] = {0, 0, 0};
    uint16_t column = 0;
    ColumnEnd end = first_column_end(r);
    uint32_t j = 0;
    while (j < length) {
        uint32_t run_end = std::max(j, std::min<uint32_t>(end.boundary, length));
        add_colour_run(r.packed_levels, row, j, run_end, sum);
        j = run_end;
        if (j == length) {
            break;
        }
        const uint8_t* p = info.palette[row[j]];
        for (int k = 0; k < 3; ++k) {
            sum[k] += p[k] * end.weight / 100;
            if (column < r.out_width) {
                out[column * 3 + k] = uint8_t(step_average(sum[k], r.x_divisor));
            }
            sum[k] = p[k] * (100 - end.weight) / 100;
        }
        ++column;
        next_column_end(r, end);
        ++j;
    }
    if (column < r.out_width) {
        for (int k = 0; k < 3; ++k) {
            out[column * 3 + k] = uint8_t(step_average(sum[k], r.x_divisor));
        }
    }
}
