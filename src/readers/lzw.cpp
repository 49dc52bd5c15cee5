// The LZW decoder of GIF image data: codes packed least significant bit
// first in sub-blocks of up to 255 bytes, each string written into the row
// from its last pixel back (through the stack when it crosses into the next row).
#include "readers/lzw.h"
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "readers/picture_reading.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// The decoder's moving parts, copied into locals while a picture is decoded
// (stores into the row could otherwise alias them) and written back after.
// The LzwState stays the one place that holds them between calls.
struct Cursor {
    int code_bits, code_limit, next_free;
    int bits_left, bit_byte;
    int block_left, block_length;
};

static Cursor load_cursor(const LzwState& lzw)
{
    return Cursor{lzw.code_bits, lzw.code_limit, lzw.next_free,   lzw.bits_left,
                  lzw.bit_byte,  lzw.block_left, lzw.block_length};
}

static void store_cursor(LzwState& lzw, const Cursor& c)
{
    lzw.code_bits = uint16_t(c.code_bits);
    lzw.code_limit = uint16_t(c.code_limit);
    lzw.next_free = uint16_t(c.next_free);
    lzw.bits_left = uint16_t(c.bits_left);
    lzw.bit_byte = uint8_t(c.bit_byte);
    lzw.block_left = int16_t(c.block_left);
    lzw.block_length = int16_t(c.block_length);
}

static void reset(LzwState& lzw, int code_size)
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
    lzw.block_length = 0;
    std::fill(lzw.string_length, lzw.string_length + lzw.first_free, uint16_t(1));
}

void lzw_reset(PictureReading& reading, int code_size)
{
    reset(reading.gif.lzw, code_size);
}

void lzw_reset(int code_size)
{
    lzw_reset(main_reading, code_size);
}

// Reads the next sub-block, straight from the input buffer when it holds
// the whole block. An empty sub-block before the end code means the data
// stops short, so it counts as a missing byte.
static bool read_sub_block(InputState& in, LzwState& lzw, Cursor& c)
{
    int length = read_byte(in);
    if (length <= 0) {
        return false;
    }
    if (in.available >= length) {
        memcpy(lzw.block_bytes, in.buffer + uint16_t(in.read_pos), size_t(length));
        in.read_pos = int16_t(in.read_pos + length);
        in.available = uint16_t(in.available - length);
    } else {
        for (int i = 0; i < length; i++) {
            int b = read_byte(in);
            if (b < 0) {
                return false;
            }
            lzw.block_bytes[i] = uint8_t(b);
        }
    }
    c.block_length = length;
    c.block_left = length;
    return true;
}

// The decoder's whole state: its table, and the input it reads.
struct Decoder {
    LzwState& lzw;
    InputState& in;
};

static inline bool fetch_byte(Decoder& d, Cursor& c)
{
    LzwState& lzw = d.lzw;
    if (c.block_left <= 0 && !read_sub_block(d.in, lzw, c)) {
        return false;
    }
    c.bit_byte = lzw.block_bytes[c.block_length - c.block_left];
    c.block_left--;
    return true;
}

static inline int next_code(Decoder& d, Cursor& c)
{
    if (c.bits_left == 0) {
        if (!fetch_byte(d, c)) {
            return -1;
        }
        c.bits_left = 8;
    }
    unsigned code = unsigned(c.bit_byte) >> (8 - c.bits_left);
    while (c.code_bits > c.bits_left) {
        if (!fetch_byte(d, c)) {
            return -1;
        }
        code |= unsigned(c.bit_byte) << c.bits_left;
        c.bits_left += 8;
    }
    c.bits_left -= c.code_bits;
    return int(code & ((1u << c.code_bits) - 1));
}

int lzw_next_code(PictureReading& reading)
{
    Decoder d{reading.gif.lzw, reading.input};
    Cursor c = load_cursor(d.lzw);
    int code = next_code(d, c);
    store_cursor(d.lzw, c);
    return code;
}

int lzw_next_code()
{
    return lzw_next_code(main_reading);
}

// The row being filled; a full row goes to the sink at once.
struct RowOut {
    uint8_t* row;
    int width;
    int pos;
    RowSink sink;
};

static inline int flush_if_full(RowOut& out)
{
    if (out.pos < out.width) {
        return 0;
    }
    out.pos = 0;
    return sink_row(out.sink, out.row, uint16_t(out.width));
}

// Pops the whole pixel stack (depth pixels) into the rows.
static int put_stack(const LzwState& lzw, RowOut& out, int depth)
{
    while (depth > 0) {
        int n = std::min(depth, out.width - out.pos);
        uint8_t* dest = out.row + out.pos;
        const uint8_t* src = lzw.pixel_stack + depth;
        for (int i = 0; i < n; i++) {
            dest[i] = *--src;
        }
        depth -= n;
        out.pos += n;
        int result = flush_if_full(out);
        if (result < 0) {
            return result;
        }
    }
    return 0;
}

// Expands one code that is neither clear nor end into the row and adds its
// table entry. Every entry points to a lower code, so a chain never
// exceeds the table.
static inline int expand_code(LzwState& lzw, Cursor& c, RowOut& out, int code, int& previous,
                              int& first_pixel)
{
    uint16_t* string_length = lzw.string_length;
    const int first_free = lzw.first_free;
    int incoming = code;
    bool unknown = code >= c.next_free;
    if (unknown) {
        // Not yet in the table; one further on is taken as the next free code too.
        incoming = c.next_free;
        code = previous;
    }
    int length = string_length[code] + (unknown ? 1 : 0);
    int result = 0;
    if (length <= out.width - out.pos) {
        uint8_t* p = out.row + out.pos + length;
        if (unknown) {
            *--p = uint8_t(first_pixel);
        }
        while (code >= first_free) {
            *--p = lzw.suffix_table[code];
            code = lzw.prefix_table[code];
        }
        *--p = uint8_t(code);
        out.pos += length;
        result = flush_if_full(out);
    } else {
        int depth = 0;
        if (unknown) {
            lzw.pixel_stack[depth++] = uint8_t(first_pixel);
        }
        while (code >= first_free) {
            lzw.pixel_stack[depth++] = lzw.suffix_table[code];
            code = lzw.prefix_table[code];
        }
        lzw.pixel_stack[depth++] = uint8_t(code);
        result = put_stack(lzw, out, depth);
    }
    if (c.next_free < c.code_limit) {
        first_pixel = code;
        lzw.suffix_table[c.next_free] = uint8_t(code);
        lzw.prefix_table[c.next_free] = uint16_t(previous);
        string_length[c.next_free] = uint16_t(string_length[previous] + 1);
        c.next_free++;
        previous = incoming;
    }
    if (c.next_free >= c.code_limit && c.code_bits < LZW_MAX_BITS) {
        c.code_limit *= 2;
        c.code_bits++;
    }
    return result;
}

static int decode_codes(Decoder& d, Cursor& c, RowOut& out)
{
    LzwState& lzw = d.lzw;
    const int clear_code = lzw.clear_code, end_code = lzw.end_code;
    int previous = 0, first_pixel = 0;
    // The first code of the data and the first after a clear code only
    // start the string chain; they add no table entry.
    bool at_start = true;
    for (;;) {
        int code = next_code(d, c);
        if (code < 0) {
            return GIF_INPUT_FAILED;
        }
        if (code == end_code) {
            return 0;
        }
        int result;
        if (code == clear_code) {
            c.code_bits = lzw.code_size + 1;
            c.next_free = lzw.first_free;
            c.code_limit = 1 << c.code_bits;
            at_start = true;
            continue;
        }
        if (at_start) {
            if (code >= c.next_free) {
                code = 0;
            }
            previous = first_pixel = code;
            at_start = false;
            out.row[out.pos++] = uint8_t(code);
            result = flush_if_full(out);
        } else {
            result = expand_code(lzw, c, out, code, previous, first_pixel);
        }
        if (result < 0) {
            return result;
        }
    }
}

int lzw_decode(PictureReading& reading, int width)
{
    GifReading& gif = reading.gif;
    int s = read_byte(reading.input);
    if (s < 0) {
        return GIF_INPUT_FAILED;
    }
    if (s < 2 || s > 9) {
        return GIF_BAD_CODE_SIZE;
    }
    reset(gif.lzw, s);
    if (width <= 0) {
        return 0; // an image without columns has no pixels to deliver
    }
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[width + 1]);
    if (!row) {
        return GIF_NO_MEMORY;
    }
    RowOut out{row.get(), width, 0, gif.row_sink};
    Decoder d{gif.lzw, reading.input};
    Cursor c = load_cursor(gif.lzw);
    int result = decode_codes(d, c, out);
    store_cursor(gif.lzw, c);
    if (result < 0 || out.pos == 0) {
        return result;
    }
    return sink_row(out.sink, out.row, uint16_t(out.pos));
}

int lzw_decode(int width)
{
    return lzw_decode(main_reading, width);
}
