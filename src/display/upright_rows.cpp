/*
 * Draws one stored row of 8-bit or 16-bit pixels at its upright place, clipped to the screen. Both
 * entry points share one template, which gets the matching pair of pixel writers. Upright rows run
 * on from a single address, while turned or mirrored ones place each pixel separately.
 */
#include "display/upright_rows.h"
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "readers/row_layout.h"

namespace {

using Put = void (*)(int16_t x, int16_t y, uint16_t colour);
using PutNext = void (*)(uint16_t colour);

template <typename Pixel>
void draw_row(const Pixel* row, uint32_t y, uint32_t width, uint32_t height, uint8_t orientation,
              Put put, PutNext put_next)
{
    // Values outside 2 to ORIENTATION_LAST, 0 included, count as upright.
    if (orientation < 2 || orientation > ORIENTATION_LAST) {
        // A row stays a row: one address, then the next pixels.
        uint32_t n = width < screen_width ? width : screen_width;
        // put reads row[0] before the loop, so an empty row must be stopped here.
        if (y < screen_height && n > 0) {
            put(0, int16_t(y), row[0]);
            for (uint32_t x = 1; x < n; ++x) {
                put_next(row[x]);
            }
        }
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        PixelPlace p = upright_place(orientation, int(width), int(height), int(x), int(y));
        // The unsigned casts make a negative coordinate huge, so one comparison rejects both
        // sides.
        if (uint32_t(p.x) < screen_width && uint32_t(p.y) < screen_height) {
            put(int16_t(p.x), int16_t(p.y), row[x]);
        }
    }
}

} // namespace

void draw_upright_row8(const uint8_t* row, uint32_t y, uint32_t width, uint32_t height,
                       uint8_t orientation)
{
    draw_row(row, y, width, height, orientation, put_pixel8, put_next8);
}

void draw_upright_row16(const uint16_t* row, uint32_t y, uint32_t width, uint32_t height,
                        uint8_t orientation)
{
    draw_row(row, y, width, height, orientation, put_pixel16, put_next16);
}
