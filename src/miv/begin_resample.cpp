// Setting up a making: the MIV's size, the steps and the progress window.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include <cstdio>
#include <cstring>

ResampleState resample;

namespace {

constexpr uint8_t KEEP_NO = 0;
constexpr uint8_t KEEP_YES = 1;
constexpr uint8_t KEEP_ASK = 2;
// Steps this close count as the same ratio, and "Ask" asks nothing.
constexpr uint32_t SAME_RATIO = 10;
// Pictures this small are made 1.2 times taller relative to their width.
constexpr uint32_t LOW_RES_WIDTH = 320;
constexpr uint32_t LOW_RES_HEIGHT = 200;

uint32_t smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

uint32_t larger(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

// The MIV must fit the work areas and the PixelBlock, and every step must be
// at least one source pixel (the caller's size check already sees to that).
bool sizes_usable(const ResampleState& r, uint32_t width, uint32_t height)
{
    return r.miv_width >= 1 && r.miv_width <= MAX_MIV_COLUMNS && r.miv_height >= 1 &&
           r.miv_height <= MAX_MIV_ROWS && width >= r.miv_width && height >= r.miv_height;
}

void clear_areas(ResampleState& r, bool colour)
{
    std::memset(r.out.pixels, 0, PIXEL_BLOCK_SIZE);
    if (colour) {
        std::memset(r.work_row_rgb, 0, MAX_MIV_SAMPLES);
        std::memset(r.column_sums_rgb, 0, MAX_MIV_SAMPLES * sizeof(int32_t));
    } else {
        std::memset(r.work_row, 0, MAX_MIV_COLUMNS);
        std::memset(r.column_sums, 0, MAX_MIV_COLUMNS * sizeof(int32_t));
    }
}

// 1 Yes, 0 No, -1 when the user pressed ESC.
int ask_keep_aspect(const ResampleState& r)
{
    char question[64];
    std::snprintf(question, sizeof question, "Keep aspect ratio for %.12s?", r.reading->info.name);
    switch (port_ask(making_port(r), question, " Yes / No/", 0)) {
    case 0:
        return -1;
    case 1:
        return KEEP_YES;
    default:
        return KEEP_NO;
    }
}

// A size from a step, within 1..limit: a very wide or tall picture with its
// ratio kept would otherwise get no rows or columns at all.
uint16_t out_size(uint32_t pixels, uint32_t step, uint32_t limit)
{
    uint32_t size = smaller(pixels * STEP_UNIT / step, limit);
    return uint16_t(size == 0 ? 1 : size);
}

void set_final_steps(ResampleState& r, uint32_t width, uint32_t height)
{
    r.x_step = width * STEP_UNIT / r.out_width;
    r.y_step = height * STEP_UNIT / r.out_height;
    r.x_divisor = uint16_t(r.x_step / 1000);
    r.y_divisor = uint16_t(r.y_step / 1000);
    r.x_fraction = uint16_t(r.x_step % STEP_UNIT / WEIGHT_UNIT);
    r.y_fraction = uint16_t(r.y_step % STEP_UNIT / WEIGHT_UNIT);
}

void start_counters(ResampleState& r)
{
    r.out_index = 0;
    r.source_row = 0;
    r.rows_done = 0;
    r.y_position = r.y_step;
    r.y_boundary = uint16_t(r.y_step / STEP_UNIT);
    r.y_weight = r.y_fraction;
}

} // namespace

MivOutput miv_output(const ResampleState& r)
{
    return MivOutput{r.target.pixels ? r.target.pixels : pixel_block,
                     r.target.header ? r.target.header : &current_header};
}

UiPort& making_port(const ResampleState& r)
{
    return *r.reading->ui;
}

ResampleState& main_making()
{
    resample.reading = &main_reading;
    resample.miv_width = group.miv_width;
    resample.miv_height = group.miv_height;
    resample.keep_aspect = setup.keep_aspect;
    resample.target = MivOutput{nullptr, nullptr};
    return resample;
}

int begin_resample(ResampleState& r, bool colour, const RowLayout* rows)
{
    const PictureInfo& info = r.reading->info;
    r.rows = rows ? *rows : plain_rows(info.width, info.height);
    // Sizes and the aspect are the upright picture's; the MIV is made in the
    // frame of the rows as they come and turned upright after.
    bool sideways = turns_sideways(r.rows.orientation);
    uint32_t width = sideways ? r.rows.height : r.rows.width;
    uint32_t height = sideways ? r.rows.width : r.rows.height;
    if (!sizes_usable(r, width, height) || !obtain_work_areas(r)) {
        return 0;
    }
    r.out = miv_output(r);
    clear_areas(r, colour);
    r.packed = false;
    uint32_t x_step = width * STEP_UNIT / r.miv_width;
    uint32_t y_step = height * STEP_UNIT / r.miv_height;

    int keep = r.keep_aspect;
    uint32_t apart = x_step > y_step ? x_step - y_step : y_step - x_step;
    if (keep == KEEP_ASK && apart > SAME_RATIO) {
        keep = ask_keep_aspect(r);
        if (keep < 0) {
            read_stopped(*r.reading);
            release_work_areas(r);
            return 0;
        }
    }
    if (keep != KEEP_NO) {
        x_step = y_step = larger(x_step, y_step);
    }
    uint16_t pic_width = sideways ? info.height : info.width;
    uint16_t pic_height = sideways ? info.width : info.height;
    if (pic_width <= LOW_RES_WIDTH && pic_height <= LOW_RES_HEIGHT && keep != KEEP_ASK) {
        y_step = y_step * 10 / 12;
    }
    uint16_t out_width = out_size(width, x_step, r.miv_width);
    uint16_t out_height = out_size(height, y_step, r.miv_height);

    MivHeader& header = *r.out.header;
    header.image_width = uint8_t(out_width);
    header.image_height = uint8_t(out_height);
    header.pic_width = pic_width;
    header.pic_height = pic_height;

    r.out_width = sideways ? out_height : out_width;
    r.out_height = sideways ? out_width : out_height;
    set_final_steps(r, r.rows.width, r.rows.height);
    start_counters(r);
    if (r.rows.interlaced && !obtain_kept_sums(r, colour)) {
        release_work_areas(r);
        return 0;
    }

    open_resizing_window(making_port(r), info.name);
    return 1;
}

int begin_resample(bool colour, const RowLayout* rows)
{
    return begin_resample(main_making(), colour, rows);
}

void open_resizing_window(UiPort& ui, const char* name)
{
    char title[32];
    std::snprintf(title, sizeof title, "^Resizing %.12s", name);
    port_open_window(ui, title, "ESC to abort");
}
