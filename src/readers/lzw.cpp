// The LZW decoder of GIF image data: codes packed least significant bit
// first in sub-blocks of up to 255 bytes, strings expanded through a stack.
#include "readers/lzw.h"
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include <algorithm>
#include <memory>
#include <new>

LzwState lzw;

// Length of the sub-block in block_bytes; block_left counts down from it.
static int block_length;

void lzw_reset(int code_size)
{
    lzw.code_size = uint16_t(code_size);
    lzw.code_bits = uint16_t(code_size + 1);
    lzw.code_limit = uint16_t(1 << lzw.code_bits);
    lzw.clear_code = uint16_t(1 << code_size);
    lzw.end_code = uint16_t(lzw.clear_code + 1);
    lzw.first_free = uint16_t(lzw.clear_code + 2);
    lzw.next_free = lzw.first_free;
    lzw.bits_left = 0;
    lzw.block_left = 0;
    block_length = 0;
}

// Reads the next sub-block. An empty one before the end code means the data
// stops short, so it counts as a missing byte.
static bool read_sub_block()
{
    int length = read_byte();
    if (length <= 0)
        return false;
    for (int i = 0; i < length; i++) {
        int b = read_byte();
        if (b < 0)
            return false;
        lzw.block_bytes[i] = uint8_t(b);
    }
    block_length = length;
    lzw.block_left = int16_t(length);
    return true;
}

static inline bool fetch_byte()
{
    if (lzw.block_left <= 0 && !read_sub_block())
        return false;
    lzw.bit_byte = lzw.block_bytes[block_length - lzw.block_left];
    lzw.block_left--;
    return true;
}

static inline int next_code()
{
    if (lzw.bits_left == 0) {
        if (!fetch_byte())
            return -1;
        lzw.bits_left = 8;
    }
    unsigned code = unsigned(lzw.bit_byte) >> (8 - lzw.bits_left);
    while (lzw.code_bits > lzw.bits_left) {
        if (!fetch_byte())
            return -1;
        code |= unsigned(lzw.bit_byte) << lzw.bits_left;
        lzw.bits_left += 8;
    }
    lzw.bits_left -= lzw.code_bits;
    return int(code & ((1u << lzw.code_bits) - 1));
}

int lzw_next_code()
{
    return next_code();
}

// The row being filled; a full row goes to row_sink at once.
struct RowOut {
    uint8_t* row;
    int width;
    int pos;
};

static inline int put_pixel(RowOut& out, uint8_t pixel)
{
    out.row[out.pos++] = pixel;
    if (out.pos < out.width)
        return 0;
    out.pos = 0;
    return row_sink(out.row, uint16_t(out.width));
}

// Pops the whole pixel stack (depth pixels) into the rows.
static inline int put_stack(RowOut& out, int depth)
{
    while (depth > 0) {
        int n = std::min(depth, out.width - out.pos);
        uint8_t* dest = out.row + out.pos;
        const uint8_t* src = lzw.pixel_stack + depth;
        for (int i = 0; i < n; i++)
            dest[i] = *--src;
        depth -= n;
        out.pos += n;
        if (out.pos == out.width) {
            out.pos = 0;
            int result = row_sink(out.row, uint16_t(out.width));
            if (result < 0)
                return result;
        }
    }
    return 0;
}

// Expands one code that is neither clear nor end; returns the stack depth.
// Every table entry points to a lower code, so a chain never exceeds the table.
static inline int expand_code(int code, int& previous, int& first_pixel)
{
    int incoming = code;
    int depth = 0;
    if (code >= lzw.next_free) {
        // Not yet in the table; one further on is taken as the next free code too.
        incoming = lzw.next_free;
        code = previous;
        lzw.pixel_stack[depth++] = uint8_t(first_pixel);
    }
    while (code >= lzw.first_free) {
        lzw.pixel_stack[depth++] = lzw.suffix_table[code];
        code = lzw.prefix_table[code];
    }
    lzw.pixel_stack[depth++] = uint8_t(code);
    if (lzw.next_free < lzw.code_limit) {
        first_pixel = code;
        lzw.suffix_table[lzw.next_free] = uint8_t(code);
        lzw.prefix_table[lzw.next_free] = uint16_t(previous);
        lzw.next_free++;
        previous = incoming;
    }
    if (lzw.next_free >= lzw.code_limit && lzw.code_bits < LZW_MAX_BITS) {
        lzw.code_limit = uint16_t(lzw.code_limit * 2);
        lzw.code_bits++;
    }
    return depth;
}

int lzw_decode(int width)
{
    int s = read_byte();
    if (s < 0)
        return GIF_INPUT_FAILED;
    if (s < 2 || s > 9)
        return GIF_BAD_CODE_SIZE;
    lzw_reset(s);
    if (width <= 0)
        return 0; // an image without columns has no pixels to deliver
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[width + 1]);
    if (!row)
        return GIF_NO_MEMORY;
    RowOut out{row.get(), width, 0};

    int previous = 0, first_pixel = 0;
    // The first code of the data and the first after a clear code only
    // start the string chain; they add no table entry.
    bool at_start = true;
    for (;;) {
        int code = next_code();
        if (code < 0)
            return GIF_INPUT_FAILED;
        if (code == lzw.end_code)
            break;
        int result;
        if (code == lzw.clear_code) {
            lzw.code_bits = uint16_t(s + 1);
            lzw.next_free = lzw.first_free;
            lzw.code_limit = uint16_t(1 << lzw.code_bits);
            at_start = true;
            continue;
        }
        if (at_start) {
            if (code >= lzw.next_free)
                code = 0;
            previous = first_pixel = code;
            at_start = false;
            result = put_pixel(out, uint8_t(code));
        } else {
            result = put_stack(out, expand_code(code, previous, first_pixel));
        }
        if (result < 0)
            return result;
    }
    if (out.pos == 0)
        return 0;
    return row_sink(out.row, uint16_t(out.pos));
}
