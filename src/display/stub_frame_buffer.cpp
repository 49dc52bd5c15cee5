// Placeholder until the real code of frame_buffer.h lands; delete it then.
#include "display/frame_buffer.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Drawing calls discard their arguments, so a put_next8 after this has no address to advance.
void put_pixel8(int16_t x, int16_t y, uint16_t colour) {}
void put_next8(uint16_t colour) {}
void put_pixel16(int16_t x, int16_t y, uint16_t colour) {}
void put_next16(uint16_t colour) {}
uint16_t get_pixel8(int16_t x, int16_t y)
{
    // Value-initialised to 0 for every position, on the screen or off it.
    return {};
}
uint16_t get_next8()
{
    return {};
}
uint16_t get_pixel16(int16_t x, int16_t y)
{
    return {};
}
uint16_t get_next16()
{
    return {};
}
// Negative or zero sizes need no check, as nothing is filled.
void fill_box8(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour) {}
void fill_box16(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour) {}
FrameBuffer frame_buffer{};
