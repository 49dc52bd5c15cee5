// Pixels through the banked window at the window segment: writes go through
// window A, reads through window B, each moved only when a pixel lies outside
// the granule it shows.
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "platform/memory.h"
#include "platform/video.h"

FrameBuffer frame_buffer;

namespace {

constexpr uint8_t WINDOW_A = 0;
constexpr uint8_t WINDOW_B = 1;

struct Window {
    uint8_t number;
    uint32_t* base;
    uint16_t* pos;
};

Window write_window()
{
    return {WINDOW_A, &frame_buffer.window_base, &frame_buffer.window_pos};
}

Window read_window()
{
    return {WINDOW_B, &frame_buffer.read_base, &frame_buffer.read_pos};
}

// Makes the window show the granule of the cursor address, if it does not yet.
void show_cursor_granule(const Window& window)
{
    uint32_t base = frame_buffer.cursor_address & frame_buffer.window_base_mask;
    if (base != *window.base) {
        *window.base = base;
        *window.pos = uint16_t(frame_buffer.cursor_address >> frame_buffer.window_shift);
        vesa_set_window(window.number, *window.pos); // INT 10h AX=4F05h
    }
}

void seek(int16_t x, int16_t y, int bytes, const Window& window)
{
    int32_t address = (int32_t(y) * screen_width + x) * bytes;
    frame_buffer.cursor_address = uint32_t(address);
    frame_buffer.cursor_offset = uint16_t(frame_buffer.cursor_address & frame_buffer.window_mask);
    show_cursor_granule(window);
}

// Steps the cursor on; the window moves only when a granule edge is crossed.
void step(int bytes, const Window& window)
{
    frame_buffer.cursor_address += uint32_t(bytes);
    frame_buffer.cursor_offset = uint16_t(frame_buffer.cursor_offset + bytes);
    if ((frame_buffer.cursor_address & frame_buffer.window_mask) == 0) {
        frame_buffer.cursor_offset = 0;
    }
    show_cursor_granule(window);
}

} // namespace

void put_pixel8(int16_t x, int16_t y, uint16_t colour)
{
    seek(x, y, 1, write_window());
    poke8(frame_buffer.window_seg, frame_buffer.cursor_offset, uint8_t(colour));
}

void put_next8(uint16_t colour)
{
    step(1, write_window());
    poke8(frame_buffer.window_seg, frame_buffer.cursor_offset, uint8_t(colour));
}

void put_pixel16(int16_t x, int16_t y, uint16_t colour)
{
    seek(x, y, 2, write_window());
    poke16(frame_buffer.window_seg, frame_buffer.cursor_offset, colour);
}

void put_next16(uint16_t colour)
{
    step(2, write_window());
    poke16(frame_buffer.window_seg, frame_buffer.cursor_offset, colour);
}

uint16_t get_pixel8(int16_t x, int16_t y)
{
    seek(x, y, 1, read_window());
    return peek8(frame_buffer.window_seg, frame_buffer.cursor_offset);
}

uint16_t get_next8()
{
    step(1, read_window());
    return peek8(frame_buffer.window_seg, frame_buffer.cursor_offset);
}

uint16_t get_pixel16(int16_t x, int16_t y)
{
    seek(x, y, 2, read_window());
    return peek16(frame_buffer.window_seg, frame_buffer.cursor_offset);
}

uint16_t get_next16()
{
    step(2, read_window());
    return peek16(frame_buffer.window_seg, frame_buffer.cursor_offset);
}

// A box with no width or no height draws nothing.
void fill_box8(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour)
{
    if (width <= 0) {
        return;
    }
    for (int16_t r = y; r < int16_t(y + height); ++r) {
        put_pixel8(x, r, colour);
        for (int16_t c = 1; c < width; ++c) {
            put_next8(colour);
        }
    }
}

void fill_box16(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour)
{
    if (width <= 0) {
        return;
    }
    for (int16_t r = y; r < int16_t(y + height); ++r) {
        put_pixel16(x, r, colour);
        for (int16_t c = 1; c < width; ++c) {
            put_next16(colour);
        }
    }
}
