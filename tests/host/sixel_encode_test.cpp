#include "host/sixel_encode.h"
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using Rgb = std::array<int, 3>; // sixel percentages

// Enough of a sixel reader to check what the encoder writes: the raster
// size, colour definitions, sixel characters, repeats, $ and -.
struct Decoded {
    int width = 0, height = 0;
    std::map<int, Rgb> registers;
    std::vector<Rgb> pixels; // width x height, {-1,-1,-1} where nothing was drawn
    bool well_formed = false;
};

Decoded decode(const std::string& text)
{
    Decoded d;
    if (text.rfind("\x1bP0;1;0q\"1;1;", 0) != 0 || text.size() < 2 ||
        text.compare(text.size() - 2, 2, "\x1b\\") != 0) {
        return d;
    }
    const char* p = text.c_str() + 13;
    char* end;
    d.width = int(strtol(p, &end, 10));
    d.height = int(strtol(end + 1, &end, 10));
    d.pixels.assign(size_t(d.width) * size_t(d.height), Rgb{-1, -1, -1});
    p = end;
    int colour = 0, x = 0, top = 0;
    const char* stop = text.c_str() + text.size() - 2;
    while (p < stop) {
        if (*p == '#') {
            colour = int(strtol(p + 1, &end, 10));
            p = end;
            if (*p == ';') {
                long v[4];
                for (long& value : v) {
                    value = strtol(p + 1, &end, 10);
                    p = end;
                }
                if (v[0] != 2) {
                    return d;
                }
                d.registers[colour] = Rgb{int(v[1]), int(v[2]), int(v[3])};
            }
            continue;
        }
        int repeat = 1;
        if (*p == '!') {
            repeat = int(strtol(p + 1, &end, 10));
            p = end;
        }
        if (*p == '$') {
            x = 0;
        } else if (*p == '-') {
            x = 0;
            top += 6;
        } else if (*p >= 63 && *p <= 126) {
            if (!d.registers.count(colour)) {
                return d; // drawn with a register never defined
            }
            int bits = *p - 63;
            for (int r = 0; r < repeat; ++r, ++x) {
                for (int k = 0; k < 6; ++k) {
                    if (bits >> k & 1) {
                        if (x >= d.width || top + k >= d.height) {
                            return d; // outside the declared size
                        }
                        d.pixels[size_t(top + k) * size_t(d.width) + size_t(x)] =
                            d.registers[colour];
                    }
                }
            }
        } else {
            return d;
        }
        ++p;
    }
    d.well_formed = true;
    return d;
}

int percent(int level)
{
    return (level * 100 + 31) / 63;
}

struct Frame {
    std::vector<uint8_t> pixels;
    uint8_t dac[256][3] = {};
    int width, height;
    IndexedFrame indexed() const { return {pixels.data(), pixels.size(), width, height, dac}; }
};

// Every output pixel has the colour of the frame pixel it falls on.
void expect_exact(const Frame& frame, int width, int height)
{
    std::string out;
    encode_sixel(frame.indexed(), width, height, out);
    Decoded d = decode(out);
    ASSERT_TRUE(d.well_formed) << width << "x" << height;
    ASSERT_EQ(d.width, width);
    ASSERT_EQ(d.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sx = x * frame.width / width, sy = y * frame.height / height;
            const uint8_t* level = frame.dac[frame.pixels[size_t(sy * frame.width + sx)]];
            Rgb expected{percent(level[0]), percent(level[1]), percent(level[2])};
            ASSERT_EQ(d.pixels[size_t(y * width + x)], expected)
                << "pixel " << x << "," << y << " of " << width << "x" << height;
        }
    }
}

} // namespace

TEST(SixelEncode, EveryPixelHasTheExactColourOfItsFramePixel)
{
    // A white picture with a small green patch: the case an own palette loses.
    Frame flat{std::vector<uint8_t>(64 * 48, 1), {}, 64, 48};
    flat.dac[1][0] = flat.dac[1][1] = flat.dac[1][2] = 63;
    flat.dac[2][0] = 44, flat.dac[2][1] = 51, flat.dac[2][2] = 17;
    for (int y = 12; y < 15; ++y) {
        for (int x = 14; x < 18; ++x) {
            flat.pixels[size_t(y * 64 + x)] = 2;
        }
    }
    // All 256 registers, distinct channels so a swapped one shows.
    Frame ramp{std::vector<uint8_t>(32 * 16), {}, 32, 16};
    for (int i = 0; i < 256; ++i) {
        ramp.dac[i][0] = uint8_t(i >> 2);
        ramp.dac[i][1] = uint8_t(63 - (i >> 2));
        ramp.dac[i][2] = uint8_t((i * 7) & 63);
    }
    for (size_t i = 0; i < ramp.pixels.size(); ++i) {
        ramp.pixels[i] = uint8_t(i * 37 % 256);
    }
    for (const Frame* frame : {&flat, &ramp}) {
        for (auto [width, height] : {std::pair{frame->width, frame->height},
                                     {frame->width * 3, frame->height * 3 - 1}, // last band short
                                     {frame->width * 5 / 2, frame->height * 7 / 3},
                                     {frame->width / 2, frame->height / 3},
                                     {1, 1}}) {
            expect_exact(*frame, width, height);
        }
    }
}

TEST(SixelEncode, OnlyUsedRegistersAreSetAndRunsAreCounted)
{
    Frame frame{std::vector<uint8_t>(100 * 6, 7), {}, 100, 6};
    frame.dac[7][0] = 63;
    frame.dac[9][2] = 63;
    for (int y = 0; y < 6; ++y) {
        frame.pixels[size_t(y * 100 + 99)] = 9; // the last column
    }
    std::string out;
    encode_sixel(frame.indexed(), 1000, 6, out);
    EXPECT_EQ(out, "\x1bP0;1;0q\"1;1;1000;6#7;2;100;0;0#9;2;0;0;100"
                   "#7!990~$#9!990?!10~-\x1b\\");
}

TEST(SixelEncode, AShortPixelBufferReadsAsIndexZero)
{
    Frame frame{std::vector<uint8_t>(8, 5), {}, 4, 4}; // half the rows missing
    frame.dac[5][1] = 63;
    std::string out;
    encode_sixel(IndexedFrame{frame.pixels.data(), frame.pixels.size(), 4, 4, frame.dac}, 4, 4,
                 out);
    Decoded d = decode(out);
    ASSERT_TRUE(d.well_formed);
    EXPECT_EQ(d.pixels[0], (Rgb{0, 100, 0}));
    EXPECT_EQ(d.pixels[15], (Rgb{0, 0, 0}));
}
