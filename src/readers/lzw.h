// The LZW decoder of GIF image data.
#pragma once
#include <cstdint>

struct LzwState {
    uint16_t code_size, code_bits, code_limit, clear_code, end_code, first_free, next_free;
    uint8_t suffix_table[4096];
    uint16_t prefix_table[4096];
    uint8_t pixel_stack[4096];
    uint8_t block_bytes[256];
    int16_t block_left;
    uint16_t bits_left;
    uint8_t bit_byte;
};
extern LzwState lzw;

void lzw_reset(int code_size);
int lzw_next_code();
int lzw_decode(int width);
