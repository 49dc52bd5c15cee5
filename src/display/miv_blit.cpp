// Drawing the MIV in the PixelBlock centred in its cell.
#include "display/contact_sheet.h"
#include "graphics/frame_buffer.h"
#include "store/group_store.h"

namespace {

struct MivPlace {
    int16_t x, y;           // first pixel on screen
    uint16_t width, height; // pixels drawn, also the row length in the block
};

// A MIV larger than the group's cell (a record no program writes) is drawn
// at the cell's size, so it stays in its box and inside the PixelBlock.
MivPlace place_in_cell(int16_t x, int16_t y)
{
    uint16_t mw = group.header.miv_width, mh = group.header.miv_height;
    uint16_t w = current_header.image_width, h = current_header.image_height;
    if (w > mw || h > mh) {
        w = mw;
        h = mh;
    }
    return {int16_t(x + ((mw - w) >> 1)), int16_t(y + ((mh - h) >> 1)), w, h};
}

} // namespace

void blit_miv8(int16_t x, int16_t y)
{
    MivPlace p = place_in_cell(x, y);
    if (p.width == 0) {
        return;
    }
    const uint8_t* pixel = pixel_block;
    for (uint16_t row = 0; row < p.height; ++row) {
        put_pixel8(p.x, int16_t(p.y + row), *pixel++);
        for (uint16_t col = 1; col < p.width; ++col) {
            put_next8(*pixel++);
        }
    }
}

void blit_miv16(int16_t x, int16_t y)
{
    MivPlace p = place_in_cell(x, y);
    if (p.width == 0) {
        return;
    }
    const uint8_t* pixel = pixel_block;
    for (uint16_t row = 0; row < p.height; ++row) {
        put_pixel16(p.x, int16_t(p.y + row), uint16_t(pixel[0] | pixel[1] << 8));
        pixel += 2;
        for (uint16_t col = 1; col < p.width; ++col) {
            put_next16(uint16_t(pixel[0] | pixel[1] << 8));
            pixel += 2;
        }
    }
}
