// Levels to packed pixels and back. The clamps compare unsigned, so a
// negative level packs as the brightest.
#include "graphics/colour_pack.h"

namespace {

uint16_t clamp(uint16_t level, uint16_t top)
{
    return level > top ? top : level;
}

} // namespace

// 8-bit levels to a byte RRRGGGBB.
uint16_t pack_rgb332(uint16_t r, uint16_t g, uint16_t b)
{
    r = clamp(r, 255);
    g = clamp(g, 255);
    b = clamp(b, 255);
    return uint16_t((r & 0xE0) + ((g & 0xE0) >> 3) + ((b & 0xC0) >> 6));
}

// 8-bit levels to a word 0RRRRRGGGGGBBBBB.
uint16_t pack_rgb555(uint16_t r, uint16_t g, uint16_t b)
{
    r = clamp(r, 255);
    g = clamp(g, 255);
    b = clamp(b, 255);
    return uint16_t((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}

// 6-bit palette levels to a 5:5:5 word.
uint16_t pack_rgb555_from6(uint16_t r, uint16_t g, uint16_t b)
{
    r = clamp(r, 63);
    g = clamp(g, 63);
    b = clamp(b, 63);
    return uint16_t((r & 0x3E) << 9 | (g & 0x3E) << 4 | b >> 1);
}

// The extractors give the 5-bit component times 8.
uint16_t red_of_rgb555(uint16_t w)
{
    return uint16_t((w & 0x7C00) >> 7);
}

uint16_t green_of_rgb555(uint16_t w)
{
    return uint16_t((w & 0x03E0) >> 2);
}

uint16_t blue_of_rgb555(uint16_t w)
{
    return uint16_t((w & 0x001F) << 3);
}
