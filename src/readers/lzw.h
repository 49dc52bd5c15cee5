// The LZW decoder of GIF image data.
#pragma once
#include <cstdint>

constexpr int LZW_TABLE_SIZE = 4096;
constexpr int LZW_MAX_BITS = 12;

struct LzwState {
    uint16_t code_size, code_bits, code_limit, clear_code, end_code, first_free, next_free;
    uint8_t suffix_table[LZW_TABLE_SIZE];
    uint16_t prefix_table[LZW_TABLE_SIZE];
    uint8_t pixel_stack[LZW_TABLE_SIZE];
    uint8_t block_bytes[256];
    int16_t block_left;
    uint16_t bits_left;
    uint8_t bit_byte;
};
extern LzwState lzw;

void lzw_reset(int code_size);
// The next code of the image data, or -1 when a byte is missing.
int lzw_next_code();
// Decodes the image data into rows of `width` pixels handed to row_sink.
// 0 or a positive sink result on success, else a negative code.
int lzw_decode(int width);
