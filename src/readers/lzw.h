// The LZW decoder of GIF image data.
#pragma once
#include <cstdint>

constexpr int LZW_TABLE_SIZE = 4096;
constexpr int LZW_MAX_BITS = 12;

// One decoder's whole state; it lives in the GIF reading that owns it.
struct LzwState {
    uint16_t code_size, code_bits, code_limit, clear_code, end_code, first_free, next_free;
    uint8_t suffix_table[LZW_TABLE_SIZE];
    uint16_t prefix_table[LZW_TABLE_SIZE];
    uint8_t pixel_stack[LZW_TABLE_SIZE];
    // Length of each code's string, so that a string that fits in the row is
    // written there directly, last pixel first, without the stack.
    uint16_t string_length[LZW_TABLE_SIZE];
    uint8_t block_bytes[256];
    int16_t block_length; // of the sub-block in block_bytes
    int16_t block_left;   // counts down from block_length
    uint16_t bits_left;
    uint8_t bit_byte;
};

struct PictureReading;

// These work on a reading's GIF decoder (gif.h) and read from its input
// (input_buffer.h); without a reading, on the main thread's.
void lzw_reset(int code_size);
// The next code of the image data, or -1 when a byte is missing.
int lzw_next_code();
// Decodes the image data into rows of `width` pixels handed to the
// reading's row_sink. 0 or a positive sink result on success, else a
// negative code.
int lzw_decode(int width);
void lzw_reset(PictureReading& reading, int code_size);
int lzw_next_code(PictureReading& reading);
int lzw_decode(PictureReading& reading, int width);
