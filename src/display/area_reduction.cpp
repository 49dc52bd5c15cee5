// Exact area averaging in integers: a source pixel spans `width` units
// across and a reduced column `source_width` units, so each source pixel
// lies in one column or is split between two; the same down the rows. Sums
// stay below 255 x 65535, within 32 bits.
#include "display/area_reduction.h"
#include <algorithm>
#include <cstring>

namespace {

// A source interval of `unit` starting at `start` against reduced cells of
// `cell`: the cell it starts in and its share of that cell.
void first_cell(uint64_t start, uint64_t unit, uint64_t cell, uint32_t& index, uint32_t& share)
{
    index = uint32_t(start / cell);
    uint64_t cell_end = (uint64_t(index) + 1) * cell;
    // Cut off where the cell ends. With 5 source pixels going to 3 columns, pixel 1 covers units 3
    // to 6 and cell 0 ends at 5, so its share is 2 and the remaining 1 falls to cell 1.
    share = uint32_t(std::min(cell_end, start + unit) - start);
}

uint8_t rounded(uint32_t sum, uint32_t divisor)
{
    // Adding half the divisor rounds to nearest: with divisor 5, a sum of 12 gives 2 and 13 gives
    // 3.
    return uint8_t((sum + divisor / 2) / divisor);
}

// The output buffer is shared by all rows, so `finished` must use or copy the samples before the
// next row is handed on.
void hand_on(AreaReduction& r, uint32_t row, uint32_t divisor, ReducedRowFn finished, void* context)
{
    size_t n = size_t(r.width) * size_t(r.channels);
    const uint32_t* sums = r.sums + size_t(row) * n;
    for (size_t i = 0; i < n; ++i) {
        r.out[i] = rounded(sums[i], divisor);
    }
    finished(context, row, r.out);
}

void add_to_row(AreaReduction& r, uint32_t row, uint32_t share, ReducedRowFn finished,
                void* context)
{
    size_t n = size_t(r.width) * size_t(r.channels);
    uint32_t* sums = r.sums + size_t(row) * n;
    for (size_t i = 0; i < n; ++i) {
        // The average across is rounded to 8 bits before it is weighted by the row share; this
        // keeps a sum within 255 x source_height.
        sums[i] += uint32_t(rounded(r.across[i], r.source_width)) * share;
    }
    r.received[row] += share;
    // Shares of a reduced row add up to exactly source_height once each of its source rows has
    // come. This relies on no source row being delivered twice, since a repeat would be counted
    // again.
    if (r.received[row] == r.source_height) {
        hand_on(r, row, r.source_height, finished, context);
    }
}

} // namespace

size_t area_reduction_bytes(uint32_t source_width, uint32_t width, uint32_t height, int channels)
{
    size_t row = size_t(width) * size_t(channels);
    // The terms follow the order in which start_area_reduction carves up the block; the two must
    // change together. The byte row comes last, so the 32-bit arrays need no padding.
    size_t words = size_t(height) * row + height + row + 2 * size_t(source_width);
    return words * sizeof(uint32_t) + row;
}

void start_area_reduction(AreaReduction& r, void* memory, uint32_t source_width,
                          uint32_t source_height, uint32_t width, uint32_t height, int channels)
{
    r = AreaReduction{};
    r.source_width = source_width;
    r.source_height = source_height;
    r.width = width;
    r.height = height;
    r.channels = channels;
    // Sums and received shares must start at zero, as add_to_row only adds to them.
    std::memset(memory, 0, area_reduction_bytes(source_width, width, height, channels));
    size_t row = size_t(width) * size_t(channels);
    auto* words = static_cast<uint32_t*>(memory);
    r.sums = words;
    r.received = r.sums + size_t(height) * row;
    r.across = r.received + height;
    r.first_column = r.across + row;
    r.first_share = r.first_column + source_width;
    r.out = reinterpret_cast<uint8_t*>(r.first_share + source_width);
    for (uint32_t x = 0; x < source_width; ++x) {
        first_cell(uint64_t(x) * width, width, source_width, r.first_column[x], r.first_share[x]);
    }
}

void reduce_row(AreaReduction& r, uint32_t y, const uint8_t* samples, ReducedRowFn finished,
                void* context)
{
    if (y >= r.source_height) {
        return;
    }
    const int ch = r.channels;
    std::fill_n(r.across, size_t(r.width) * size_t(ch), 0u);
    for (uint32_t x = 0; x < r.source_width; ++x, samples += ch) {
        uint32_t* first = r.across + size_t(r.first_column[x]) * size_t(ch);
        uint32_t share = r.first_share[x];
        uint32_t rest = r.width - share;
        for (int k = 0; k < ch; ++k) {
            first[k] += samples[k] * share;
        }
        // The last source pixel ends exactly on the last column's edge, so its rest is 0 and
        // nothing is written past the row.
        if (rest > 0) {
            for (int k = 0; k < ch; ++k) {
                first[ch + k] += samples[k] * rest;
            }
        }
    }
    uint32_t row, share;
    first_cell(uint64_t(y) * r.height, r.height, r.source_height, row, share);
    add_to_row(r, row, share, finished, context);
    // The source row straddles two reduced rows; when rows come out of order, one call can
    // complete both.
    if (share < r.height) {
        add_to_row(r, row + 1, r.height - share, finished, context);
    }
}

void finish_area_reduction(AreaReduction& r, ReducedRowFn finished, void* context)
{
    for (uint32_t row = 0; row < r.height; ++row) {
        if (r.received[row] > 0 && r.received[row] < r.source_height) {
            // Dividing by the share that came keeps the brightness: a lone row of 200 with share 3
            // of 5 gives 600 / 3 = 200, not 120.
            hand_on(r, row, r.received[row], finished, context);
        }
    }
}
