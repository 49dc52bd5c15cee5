/*
 * Turns palette indexes into a complete GIF file in memory. Encoder makes the LZW stream as a list
 * of codes, each with its bit width, and encode_gif packs that list into bytes and sub-blocks
 * behind the headers and colour tables. lzw_codes runs the same encoder but returns the codes
 * alone, so both views of a picture agree. The remaining functions make repeatable colours, pixels
 * and row orders as input.
 */
#include "support/gif_encoder.h"
#include <cstddef>
#include <map>
#include <utility>

namespace {

// LZW with the code width rules of GIF: after a code is written, the width
// grows when the table already holds 2^width codes, up to 12 bits (the
// decoder makes the same step after reading that code).
struct Encoder {
    const GifPicture& gif;
    std::vector<std::pair<int, int>> out; // code, width
    // Maps a known string's code plus the next pixel to the code of the longer string. Single
    // pixels are not stored, because their value is their code; each must therefore be below the
    // clear code.
    std::map<std::pair<int, uint8_t>, int> table;
    int clear, end, next, bits, since_clear = 0;

    explicit Encoder(const GifPicture& s) : gif(s)
    {
        clear = 1 << s.min_code_size;
        end = clear + 1;
        reset();
    }
    void reset()
    {
        table.clear();
        // With a minimum code size of 2, clear is 4, end is 5, the first new string gets 6 and
        // codes start 3 bits wide.
        next = clear + 2;
        bits = gif.min_code_size + 1;
        since_clear = 0;
    }
    void emit(int code)
    {
        out.emplace_back(code, bits);
        since_clear++;
        // The test runs before the caller adds the string for this code, which matches a decoder
        // lagging one entry behind. From a minimum size of 2, the first two codes raise next from
        // 6 to 8; the third still goes out in 3 bits and then widens the following ones to 4.
        if (next >= (1 << bits) && bits < 12) {
            bits++;
        }
    }
    void emit_clear()
    {
        // The clear code goes out at the old width; only the codes after it use the starting width
        // again.
        emit(clear);
        reset();
    }
    void add(int prefix, uint8_t pixel)
    {
        if (next < 4096) {
            // Codes end at 4095. After that the table is either cleared or kept as it is, with
            // codes staying at 12 bits; in both cases the new string is not stored.
            table[{prefix, pixel}] = next++;
        } else if (gif.clear_when_full) {
            emit_clear();
        }
    }
    void run()
    {
        size_t count = gif.pixels.size();
        if (gif.end_after >= 0 && size_t(gif.end_after) < count) {
            count = size_t(gif.end_after);
        }
        if (gif.leading_clear) {
            emit_clear();
        }
        // No string is pending yet; the first pixel starts one without writing a code.
        int current = -1;
        for (size_t i = 0; i < count; i++) {
            uint8_t p = gif.pixels[i];
            if (current < 0) {
                current = p;
                continue;
            }
            auto found = table.find({current, p});
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            emit(current);
            if (gif.clear_every > 0 && since_clear >= gif.clear_every) {
                // The clear takes the place of the add, since a string stored just before it would
                // be lost at once.
                emit_clear();
            } else {
                add(current, p);
            }
            // The pixel that broke the match is not yet written, so it begins the next string.
            current = p;
        }
        if (current >= 0) {
            emit(current);
        }
        emit(end);
    }
};

void put16(std::string& s, int v)
{
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}

int size_bits(size_t entries)
{
    int n = 0;
    // Gives the exponent n for a table of 2^(n+1) entries: 2 gives 0, 4 gives 1, 256 gives 7.
    // Other sizes round up, while put_table adds no filler entries, so tables need a power of two.
    while ((2u << n) < entries) {
        n++;
    }
    return n;
}

void put_table(std::string& s, const std::vector<Rgb>& table)
{
    for (const Rgb& c : table) {
        s.append(reinterpret_cast<const char*>(c.data()), 3);
    }
}

} // namespace

std::vector<int> lzw_codes(const GifPicture& gif)
{
    Encoder e(gif);
    e.run();
    std::vector<int> codes;
    for (auto& [code, bits] : e.out) {
        codes.push_back(code);
    }
    return codes;
}

std::string encode_gif(const GifPicture& gif)
{
    std::string s = "GIF89a";
    put16(s, gif.width);
    put16(s, gif.height);
    s += char(gif.global_table.empty() ? 0 : 0x80 | 0x70 | size_bits(gif.global_table.size()));
    s += '\0';
    s += '\0';
    put_table(s, gif.global_table);
    s += gif.extensions;
    s += ',';
    put16(s, 0);
    put16(s, 0);
    put16(s, gif.width);
    put16(s, gif.height);
    int flags = gif.interlaced ? 0x40 : 0;
    if (!gif.local_table.empty()) {
        flags |= 0x80 | size_bits(gif.local_table.size());
    }
    s += char(flags);
    put_table(s, gif.local_table);
    s += char(gif.min_code_size);

    Encoder e(gif);
    e.run();
    std::string data;
    uint32_t acc = 0;
    int acc_bits = 0;
    for (auto& [code, bits] : e.out) {
        // Codes are packed from the lowest bit up. Codes 4, 1 and 5 at 3 bits each make 4 + 8 +
        // 320 = 0x14C: byte 0x4C goes out and one bit waits. At most 7 waiting bits plus 12 new
        // ones fit the accumulator.
        acc |= uint32_t(code) << acc_bits;
        acc_bits += bits;
        while (acc_bits >= 8) {
            data += char(acc & 0xFF);
            acc >>= 8;
            acc_bits -= 8;
        }
    }
    if (acc_bits > 0) {
        data += char(acc & 0xFF);
    }
    // The sub-block length must be 1 to 255: it has to fit one byte, zero would not advance the
    // loop, and a zero length byte marks the end of the data.
    for (size_t i = 0; i < data.size(); i += size_t(gif.sub_block)) {
        size_t n = std::min(data.size() - i, size_t(gif.sub_block));
        s += char(n);
        s += data.substr(i, n);
    }
    s += '\0';
    s += ';';
    return s;
}

std::vector<Rgb> colour_table(int n, int seed)
{
    std::vector<Rgb> t;
    t.reserve(size_t(n));
    for (int i = 0; i < n; i++) {
        // Red alone keeps the colours distinct for up to 256 entries, because 7 is odd and its
        // multiples do not repeat modulo 256.
        t.push_back(Rgb{uint8_t(i * 7 + seed), uint8_t(255 - i * 3 - seed), uint8_t(i * 13 + 5)});
    }
    return t;
}

std::vector<uint8_t> test_pixels(int width, int height, int colours, int seed)
{
    std::vector<uint8_t> p(size_t(width) * size_t(height));
    uint32_t r = uint32_t(seed) * 2654435761u + 1;
    for (size_t i = 0; i < p.size(); i++) {
        // Unsigned wrap-around is intended here; the same seed and size give the same picture on
        // each run.
        r = r * 1103515245u + 12345u;
        // Runs of the previous pixel make long strings; the rest is noise.
        bool repeat = i > 0 && (r >> 16) % 4 != 0;
        p[i] = repeat ? p[i - 1] : uint8_t((r >> 8) % uint32_t(colours));
    }
    return p;
}

std::vector<uint8_t> interlaced_order(const std::vector<uint8_t>& pixels, int width, int height)
{
    std::vector<uint8_t> out;
    // Each pair is a pass's first row and step. Ten rows come out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = first; y < height; y += step) {
            out.insert(out.end(), pixels.begin() + ptrdiff_t(y) * width,
                       pixels.begin() + ptrdiff_t(y + 1) * width);
        }
    }
    return out;
}
