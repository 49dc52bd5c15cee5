// Banked pixel access through the adapter's window.
#pragma once
#include <cstdint>

// Window A (writes) and window B (reads) are tracked apart, since this
// adapter moves them independently: a read never trusts where writes left A.
struct FrameBuffer {
    uint16_t window_seg;
    uint32_t window_mask;
    uint32_t window_base_mask;
    uint8_t window_shift;
    uint32_t cursor_address;
    uint16_t cursor_offset;
    uint32_t window_base; // of window A
    uint16_t window_pos;
    uint32_t read_base; // of window B
    uint16_t read_pos;
};
extern FrameBuffer frame_buffer;

constexpr uint32_t NO_WINDOW = 1;

void put_pixel8(int16_t x, int16_t y, uint16_t colour);
void put_next8(uint16_t colour);
void put_pixel16(int16_t x, int16_t y, uint16_t colour);
void put_next16(uint16_t colour);
uint16_t get_pixel8(int16_t x, int16_t y);
uint16_t get_next8();
uint16_t get_pixel16(int16_t x, int16_t y);
uint16_t get_next16();
void fill_box8(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour);
void fill_box16(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour);
