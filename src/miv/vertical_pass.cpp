// The vertical pass: the row sinks that sum reduced rows into MIV rows.
#include "graphics/colour_pack.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include "textui/text_screen.h"

namespace {

constexpr int GREY_LEVEL_MAX = 63;

// Adds a row that lies wholly inside the current MIV row.
void add_row(const uint8_t* work, int32_t* sums, int count)
{
    for (int i = 0; i < count; ++i) {
        sums[i] += work[i];
    }
}

// Splits the straddling row: its share closes the sum, the rest starts the
// next MIV row. Answers the closed sum's average.
int32_t close_sum(int32_t& sum, int32_t level)
{
    int32_t weight = resample.y_weight;
    sum += level * weight / 100;
    int32_t average = step_average(sum, resample.y_divisor);
    sum = level * (100 - weight) / 100;
    return average;
}

// Rows of the widest pictures take up to about 0.1 ms each here, so
// polling every 16 rows still answers ESC within a few ms while the poll
// (a look at the terminal) stops costing anything.
constexpr uint16_t KEY_POLL_ROWS = 16;

} // namespace

void next_row_end()
{
    ++resample.rows_done;
    resample.y_position += resample.y_step;
    resample.y_boundary = resample.y_position / STEP_UNIT;
    resample.y_weight = uint16_t(resample.y_position % STEP_UNIT / WEIGHT_UNIT);
}

// A key poll every KEY_POLL_ROWS source rows and after the last one; any key
// but ESC is swallowed.
int poll_keyboard()
{
    if (resample.source_row % KEY_POLL_ROWS != 0 && resample.source_row < resample.rows.height) {
        return 1;
    }
    if (key_waiting() && read_key() == KEY_ESC) {
        return STOPPED_BY_USER;
    }
    return 1;
}

void finish_grey_row()
{
    if (resample.rows_done >= resample.out_height) {
        return;
    }
    for (int c = 0; c < resample.out_width; ++c) {
        int32_t average = close_sum(resample.column_sums[c], resample.work_row[c]);
        if (average > GREY_LEVEL_MAX) {
            average = GREY_LEVEL_MAX;
        }
        pixel_block[resample.out_index++] = uint8_t(4 * average);
    }
}

void finish_colour_row()
{
    if (resample.rows_done >= resample.out_height) {
        return;
    }
    for (int c = 0; c < resample.out_width; ++c) {
        int32_t* sums = resample.column_sums_rgb + c * 3;
        const uint8_t* work = resample.work_row_rgb + c * 3;
        int32_t red = close_sum(sums[0], work[0]);
        int32_t green = close_sum(sums[1], work[1]);
        int32_t blue = close_sum(sums[2], work[2]);
        pixel_words[resample.out_index++] =
            pack_rgb555_from6(uint16_t(red), uint16_t(green), uint16_t(blue));
    }
}

void flush_last_row(bool colour)
{
    if (resample.rows.interlaced) {
        write_kept_rows(colour);
        return;
    }
    if (resample.rows_done >= resample.out_height) {
        return;
    }
    if (colour) {
        finish_colour_row();
    } else {
        finish_grey_row();
    }
    ++resample.rows_done;
}

void show_progress(int row_number)
{
    goto_xy(4, 0);
    uint32_t rows = resample.rows.height ? resample.rows.height : 1;
    write_fmt("working... %3d%% done", int(uint32_t(row_number) * 100 / rows));
}

int grey_row_sink(uint8_t* row, uint16_t length)
{
    if (resample.rows.interlaced) {
        return add_interlaced_row(row, length, false);
    }
    resample_row_grey(row, length);
    if (resample.source_row < resample.y_boundary) {
        add_row(resample.work_row, resample.column_sums, resample.out_width);
    } else {
        finish_grey_row();
        show_progress(resample.source_row);
        next_row_end();
    }
    ++resample.source_row;
    return poll_keyboard();
}

int colour_row_sink(uint8_t* row, uint16_t length)
{
    if (resample.rows.interlaced) {
        return add_interlaced_row(row, length, true);
    }
    resample_row_colour(row, length);
    if (resample.source_row < resample.y_boundary) {
        add_row(resample.work_row_rgb, resample.column_sums_rgb, resample.out_width * 3);
    } else {
        finish_colour_row();
        show_progress(resample.source_row);
        next_row_end();
    }
    ++resample.source_row;
    return poll_keyboard();
}
