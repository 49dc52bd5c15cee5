// The vertical pass: the row sinks that sum reduced rows into MIV rows.
#include "graphics/colour_pack.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include "textui/keys.h"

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
int32_t close_sum(const ResampleState& r, int32_t& sum, int32_t level)
{
    int32_t weight = r.y_weight;
    sum += level * weight / 100;
    int32_t average = step_average(sum, r.y_divisor);
    sum = level * (100 - weight) / 100;
    return average;
}

// Rows of the widest pictures take up to about 0.1 ms each here, so
// polling every 16 rows still answers ESC within a few ms while the poll
// (a look at the terminal) stops costing anything.
constexpr uint16_t KEY_POLL_ROWS = 16;

int row_sink(ResampleState& r, uint8_t* row, uint16_t length, bool colour)
{
    if (r.rows.interlaced) {
        return add_interlaced_row(r, row, length, colour);
    }
    if (colour) {
        colour_pass(r, row, length);
    } else {
        grey_pass(r, row, length);
    }
    if (r.source_row < r.y_boundary) {
        if (colour) {
            add_row(r.work_row_rgb, r.column_sums_rgb, r.out_width * 3);
        } else {
            add_row(r.work_row, r.column_sums, r.out_width);
        }
    } else {
        if (colour) {
            finish_colour_row(r);
        } else {
            finish_grey_row(r);
        }
        progress(r, int(r.source_row));
        next_row_end(r);
    }
    ++r.source_row;
    return poll_keyboard(r);
}

} // namespace

void next_row_end(ResampleState& r)
{
    ++r.rows_done;
    r.y_position += r.y_step;
    r.y_boundary = r.y_position / STEP_UNIT;
    r.y_weight = uint16_t(r.y_position % STEP_UNIT / WEIGHT_UNIT);
}

// A key poll every KEY_POLL_ROWS source rows and after the last one; any key
// but ESC is swallowed.
int poll_keyboard(const ResampleState& r)
{
    if (r.source_row % KEY_POLL_ROWS != 0 && r.source_row < r.rows.height) {
        return 1;
    }
    if (port_take_key(making_port(r)) == KEY_ESC) {
        return STOPPED_BY_USER;
    }
    return 1;
}

void finish_grey_row(ResampleState& r)
{
    if (r.rows_done >= r.out_height) {
        return;
    }
    uint8_t* pixels = r.out.pixels;
    for (int c = 0; c < r.out_width; ++c) {
        int32_t average = close_sum(r, r.column_sums[c], r.work_row[c]);
        if (average > GREY_LEVEL_MAX) {
            average = GREY_LEVEL_MAX;
        }
        pixels[r.out_index++] = uint8_t(4 * average);
    }
}

void finish_colour_row(ResampleState& r)
{
    if (r.rows_done >= r.out_height) {
        return;
    }
    uint16_t* words = out_words(r);
    for (int c = 0; c < r.out_width; ++c) {
        int32_t* sums = r.column_sums_rgb + size_t(c) * 3;
        const uint8_t* work = r.work_row_rgb + size_t(c) * 3;
        int32_t red = close_sum(r, sums[0], work[0]);
        int32_t green = close_sum(r, sums[1], work[1]);
        int32_t blue = close_sum(r, sums[2], work[2]);
        words[r.out_index++] = pack_rgb555_from6(uint16_t(red), uint16_t(green), uint16_t(blue));
    }
}

void flush_last_row(ResampleState& r, bool colour)
{
    if (r.rows.interlaced) {
        write_kept_rows(r, colour);
        return;
    }
    if (r.rows_done >= r.out_height) {
        return;
    }
    if (colour) {
        finish_colour_row(r);
    } else {
        finish_grey_row(r);
    }
    ++r.rows_done;
}

void progress(const ResampleState& r, int row_number)
{
    uint32_t rows = r.rows.height ? r.rows.height : 1;
    port_window_percent(making_port(r), int(uint32_t(row_number) * 100 / rows));
}

namespace {

int put_grey_miv_row(void* context, uint8_t* row, uint16_t length)
{
    return row_sink(*static_cast<ResampleState*>(context), row, length, false);
}

int put_colour_miv_row(void* context, uint8_t* row, uint16_t length)
{
    return row_sink(*static_cast<ResampleState*>(context), row, length, true);
}

// While the library decodes the whole picture before its rows: ESC stops,
// any other key is swallowed, as between rows.
int wait_for_rows(void* context)
{
    const ResampleState& r = *static_cast<ResampleState*>(context);
    return port_take_key(making_port(r)) == KEY_ESC ? STOPPED_BY_USER : 1;
}

} // namespace

RowSink grey_row_sink(ResampleState& r)
{
    return RowSink{put_grey_miv_row, &r, wait_for_rows};
}

RowSink colour_row_sink(ResampleState& r)
{
    return RowSink{put_colour_miv_row, &r, wait_for_rows};
}

void show_progress(int row_number)
{
    progress(resample, row_number);
}

int grey_row_sink(uint8_t* row, uint16_t length)
{
    return row_sink(resample, row, length, false);
}

int colour_row_sink(uint8_t* row, uint16_t length)
{
    return row_sink(resample, row, length, true);
}
