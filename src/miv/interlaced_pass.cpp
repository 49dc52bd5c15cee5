// The vertical pass for rows that come interlaced: every MIV row keeps its
// own sums, and each source row adds to them the very shares it would add
// coming in order (its whole levels inside a MIV row; split in whole percent
// where it straddles the end of one). The sums are integers, so the order
// of the adding changes nothing: the MIV is the one of the same picture
// stored in order, byte for byte.
#include "graphics/colour_pack.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "store/group_store.h"
#include <cstddef>

namespace {

constexpr int32_t GREY_LEVEL_MAX = 63;

// Where MIV row r ends: the source row that straddles its end, and that
// row's share of it in percent.
struct RowEnd {
    uint32_t boundary;
    int32_t weight;
};

RowEnd row_end(uint32_t r)
{
    uint64_t position = uint64_t(r + 1) * resample.y_step;
    return {uint32_t(position / STEP_UNIT), int32_t(position % STEP_UNIT / WEIGHT_UNIT)};
}

// The MIV row that source row y lies in (or ends): the first whose end is
// not above it.
uint32_t miv_row_of(uint32_t y)
{
    uint32_t r = uint32_t(uint64_t(y) * STEP_UNIT / resample.y_step);
    while (r > 0 && row_end(r - 1).boundary >= y) {
        --r;
    }
    while (row_end(r).boundary < y) {
        ++r;
    }
    return r;
}

void keep_shares(uint32_t y, const uint8_t* work, int n)
{
    uint32_t r = miv_row_of(y);
    if (r >= resample.out_height) {
        return; // rows after the MIV's last are not stored
    }
    int32_t* sums = resample.kept_sums + size_t(r) * size_t(n);
    RowEnd end = row_end(r);
    if (y < end.boundary) {
        for (int i = 0; i < n; ++i) {
            sums[i] += work[i];
        }
        return;
    }
    bool next = r + 1 < resample.out_height;
    for (int i = 0; i < n; ++i) {
        int32_t level = work[i];
        sums[i] += level * end.weight / 100;
        if (next) {
            sums[n + i] += level * (100 - end.weight) / 100;
        }
    }
}

} // namespace

int add_interlaced_row(uint8_t* row, uint16_t length, bool colour)
{
    uint32_t y = stored_row(resample.rows, resample.source_row);
    if (y < resample.rows.height) {
        int n = resample.out_width;
        if (colour) {
            resample_row_colour(row, length);
            keep_shares(y, resample.work_row_rgb, 3 * n);
        } else {
            resample_row_grey(row, length);
            keep_shares(y, resample.work_row, n);
        }
    }
    // Progress as often as rows in order would show it.
    if (resample.source_row >= resample.y_boundary) {
        show_progress(int(resample.source_row));
        next_row_end();
    }
    ++resample.source_row;
    return poll_keyboard();
}

void write_kept_rows(bool colour)
{
    int n = resample.out_width;
    resample.out_index = 0;
    for (uint32_t r = 0; r < resample.out_height; ++r) {
        const int32_t* sums = resample.kept_sums + size_t(r) * size_t(n) * (colour ? 3 : 1);
        for (int c = 0; c < n; ++c) {
            if (colour) {
                const int32_t* rgb = sums + 3 * c;
                pixel_words[resample.out_index++] =
                    pack_rgb555_from6(uint16_t(step_average(rgb[0], resample.y_divisor)),
                                      uint16_t(step_average(rgb[1], resample.y_divisor)),
                                      uint16_t(step_average(rgb[2], resample.y_divisor)));
            } else {
                int32_t average = step_average(sums[c], resample.y_divisor);
                pixel_block[resample.out_index++] =
                    uint8_t(4 * (average > GREY_LEVEL_MAX ? GREY_LEVEL_MAX : average));
            }
        }
    }
    resample.rows_done = resample.out_height;
}
