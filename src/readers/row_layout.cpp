#include "readers/row_layout.h"
#include <cstring>

namespace {

// The GIF passes: rows 0, 8, 16, ...; then 4, 12, ...; then 2, 6, ...; then
// the odd rows.
struct Pass {
    uint32_t first, step;
};
constexpr Pass PASSES[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

} // namespace

RowLayout plain_rows(uint16_t width, uint16_t height)
{
    return RowLayout{width, height, ORIENTATION_UPRIGHT, false};
}

bool turns_sideways(uint8_t orientation)
{
    return orientation >= 5 && orientation <= ORIENTATION_LAST;
}

uint32_t stored_row(const RowLayout& rows, uint32_t k)
{
    if (!rows.interlaced) {
        return k;
    }
    for (const Pass& pass : PASSES) {
        uint32_t count =
            rows.height > pass.first ? (rows.height - pass.first + pass.step - 1) / pass.step : 0;
        if (k < count) {
            return pass.first + k * pass.step;
        }
        k -= count;
    }
    return rows.height;
}

PixelPlace upright_place(uint8_t orientation, int width, int height, int x, int y)
{
    switch (orientation) {
    case 2: // mirrored left to right
        return {width - 1 - x, y};
    case 3: // turned half round
        return {width - 1 - x, height - 1 - y};
    case 4: // mirrored top to bottom
        return {x, height - 1 - y};
    case 5: // mirrored along the diagonal from the top left
        return {y, x};
    case 6: // stored a quarter turn anticlockwise: turned clockwise
        return {height - 1 - y, x};
    case 7: // mirrored along the other diagonal
        return {height - 1 - y, width - 1 - x};
    case 8: // stored a quarter turn clockwise: turned anticlockwise
        return {y, width - 1 - x};
    default:
        return {x, y};
    }
}

void turn_upright(const uint8_t* pixels, int width, int height, int bytes, uint8_t orientation,
                  uint8_t* out)
{
    int upright_width = turns_sideways(orientation) ? height : width;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PixelPlace p = upright_place(orientation, width, height, x, y);
            std::memcpy(out + (size_t(p.y) * size_t(upright_width) + size_t(p.x)) * size_t(bytes),
                        pixels + (size_t(y) * size_t(width) + size_t(x)) * size_t(bytes),
                        size_t(bytes));
        }
    }
}
