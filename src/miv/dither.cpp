// Dithering a colour MIV in place into 3:3:2 bytes by error diffusion.
#include "miv/dither.h"
#include "graphics/colour_pack.h"
#include "miv/detail/dither_error.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include <cstdio>
#include <cstring>

namespace {

// Column i also writes entry i + 1, so a row of 200 columns reaches entry 200.
constexpr int ERROR_ROW_ENTRIES = 202;

// Diffused error in sixteenths of a level on the 0..255 scale.
struct ErrorEntry {
    int16_t red, green, blue;
};
struct ErrorRow {
    ErrorEntry entry[ERROR_ROW_ENTRIES];
};

// One channel: the value with its error, and the error passed on.
int with_error(int level, int16_t& error)
{
    // Level 100 with an error of 40 sixteenths gives 1640 >> 4 = 102; the remaining 8 sixteenths
    // are lost.
    int value = (level * 16 + error) >> 4;
    error = 0;
    return value;
}

// The shares are 7 right, 3 below left, 5 below and 1 below right, 16 in all: an error of 10 adds
// 70, 30, 50 and 10 sixteenths.
void spread(ErrorRow& current, ErrorRow& next, int i, int16_t ErrorEntry::*channel, int error)
{
    current.entry[i + 1].*channel = int16_t(current.entry[i + 1].*channel + 7 * error);
    next.entry[i + 1].*channel = int16_t(next.entry[i + 1].*channel + error);
    // Column 0 has no left neighbour, so its 3 sixteenths are dropped.
    if (i >= 1) {
        next.entry[i - 1].*channel = int16_t(next.entry[i - 1].*channel + 3 * error);
    }
    next.entry[i].*channel = int16_t(next.entry[i].*channel + 5 * error);
}

void dither_row(const MivOutput& out, ErrorRow& current, ErrorRow& next, int width, int& pixel)
{
    const uint16_t* words = reinterpret_cast<const uint16_t*>(out.pixels);
    // pixel runs on across the rows. Byte p never lies beyond word p, which starts at byte 2p, so
    // no unread word is overwritten.
    for (int i = 0; i < width; ++i, ++pixel) {
        uint16_t word = words[pixel];
        ErrorEntry& here = current.entry[i];
        int r = with_error(red_of_rgb555(word), here.red);
        int g = with_error(green_of_rgb555(word), here.green);
        int b = with_error(blue_of_rgb555(word), here.blue);
        // The byte goes where the word's first byte was: the word is read already.
        out.pixels[pixel] = uint8_t(pack_rgb332(uint16_t(r), uint16_t(g), uint16_t(b)));
        // The error comes from the unclamped value: 100 carries 4 in red or green (100 & 31) but
        // 36 in blue (100 & 63).
        spread(current, next, i, &ErrorEntry::red, carried_error(r, RED_GREEN_DROPPED));
        spread(current, next, i, &ErrorEntry::green, carried_error(g, RED_GREEN_DROPPED));
        spread(current, next, i, &ErrorEntry::blue, carried_error(b, BLUE_DROPPED));
    }
}

} // namespace

void dither_miv(const ResampleState& r)
{
    UiPort& ui = making_port(r);
    char title[32];
    std::snprintf(title, sizeof title, "^Dithering %.12s", r.reading->info.name);
    port_open_window(ui, title, "");
    port_window_text(ui, "working, please wait");

    ErrorRow rows[2];
    std::memset(rows, 0, sizeof rows);
    ErrorRow* current = &rows[0];
    ErrorRow* next = &rows[1];
    MivOutput out = miv_output(r);
    int width = out.header->image_width;
    int pixel = 0;
    for (int y = 0; y < out.header->image_height; ++y) {
        dither_row(out, *current, *next, width, pixel);
        // The used row can serve as the next one without clearing: with_error zeroed each entry
        // within the width, and the entry past it is never read.
        ErrorRow* used = current;
        current = next;
        next = used;
    }
    port_close_window(ui);
}

void dither_miv()
{
    // main_making() resets the target to null, so miv_output picks pixel_block and current_header.
    dither_miv(main_making());
}
