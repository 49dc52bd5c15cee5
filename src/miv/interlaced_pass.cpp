// The vertical pass for rows that come interlaced: every MIV row keeps its
// own sums, and each source row adds to them the very shares it would add
// coming in order (its whole levels inside a MIV row; split in whole percent
// where it straddles the end of one). The sums are integers, so the order
// of the adding changes nothing: the MIV is the one of the same picture
// stored in order, byte for byte.
#include "graphics/colour_pack.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include <cstddef>

namespace {

constexpr int32_t GREY_LEVEL_MAX = 63;

// Where MIV row r ends: the source row that straddles its end, and that
// row's share of it in percent.
struct RowEnd {
    uint32_t boundary;
    int32_t weight;
};

RowEnd row_end(const ResampleState& s, uint32_t r)
{
    uint64_t position = uint64_t(r + 1) * s.y_step;
    return {uint32_t(position / STEP_UNIT), int32_t(position % STEP_UNIT / WEIGHT_UNIT)};
}

// The MIV row that source row y lies in (or ends): the first whose end is
// not above it.
uint32_t miv_row_of(const ResampleState& s, uint32_t y)
{
    uint32_t r = uint32_t(uint64_t(y) * STEP_UNIT / s.y_step);
    while (r > 0 && row_end(s, r - 1).boundary >= y) {
        --r;
    }
    while (row_end(s, r).boundary < y) {
        ++r;
    }
    return r;
}

void keep_shares(ResampleState& s, uint32_t y, const uint8_t* work, int n)
{
    uint32_t r = miv_row_of(s, y);
    if (r >= s.out_height) {
        return; // rows after the MIV's last are not stored
    }
    int32_t* sums = s.kept_sums + size_t(r) * size_t(n);
    RowEnd end = row_end(s, r);
    if (y < end.boundary) {
        for (int i = 0; i < n; ++i) {
            sums[i] += work[i];
        }
        return;
    }
    bool next = r + 1 < s.out_height;
    for (int i = 0; i < n; ++i) {
        int32_t level = work[i];
        sums[i] += level * end.weight / 100;
        if (next) {
            sums[n + i] += level * (100 - end.weight) / 100;
        }
    }
}

} // namespace

int add_interlaced_row(ResampleState& s, uint8_t* row, uint16_t length, bool colour)
{
    uint32_t y = stored_row(s.rows, s.source_row);
    if (y < s.rows.height) {
        int n = s.out_width;
        if (colour) {
            colour_pass(s, row, length);
            keep_shares(s, y, s.work_row_rgb, 3 * n);
        } else {
            grey_pass(s, row, length);
            keep_shares(s, y, s.work_row, n);
        }
    }
    // Progress as often as rows in order would show it.
    if (s.source_row >= s.y_boundary) {
        progress(s, int(s.source_row));
        next_row_end(s);
    }
    ++s.source_row;
    return poll_keyboard(s);
}

void write_kept_rows(ResampleState& s, bool colour)
{
    int n = s.out_width;
    s.out_index = 0;
    uint8_t* pixels = s.out.pixels;
    uint16_t* words = out_words(s);
    for (uint32_t r = 0; r < s.out_height; ++r) {
        const int32_t* sums = s.kept_sums + size_t(r) * size_t(n) * (colour ? 3 : 1);
        for (int c = 0; c < n; ++c) {
            if (colour) {
                const int32_t* rgb = sums + 3 * size_t(c);
                words[s.out_index++] =
                    pack_rgb555_from6(uint16_t(step_average(rgb[0], s.y_divisor)),
                                      uint16_t(step_average(rgb[1], s.y_divisor)),
                                      uint16_t(step_average(rgb[2], s.y_divisor)));
            } else {
                int32_t average = step_average(sums[c], s.y_divisor);
                pixels[s.out_index++] =
                    uint8_t(4 * (average > GREY_LEVEL_MAX ? GREY_LEVEL_MAX : average));
            }
        }
    }
    s.rows_done = s.out_height;
}
