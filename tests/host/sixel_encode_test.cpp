/*
 * Checks the sixel encoder by reading its text back and comparing pixels. A test fills a Frame
 * with palette indexes and DAC levels, encode_sixel turns its indexed() view into text, and decode
 * replays that text into a grid of percentage colours. expect_exact joins these steps and compares
 * each grid pixel with the percent value of its DAC levels. One test compares the encoder's bytes
 * directly, since decode accepts different texts for the same picture.
 */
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

// Returns with well_formed still false at the first thing it does not accept, so callers test that
// flag before they use the pixels.
Decoded decode(const std::string& text)
{
    Decoded d;
    if (text.rfind("\x1bP0;1;0q\"1;1;", 0) != 0 || text.size() < 2 ||
        text.compare(text.size() - 2, 2, "\x1b\\") != 0) {
        return d;
    }
    // The fixed prefix is 13 characters long, so p starts at the width digits.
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
                // Colour space 2 is RGB in percent. A definition also leaves its register selected
                // for drawing.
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
            // Checked first because operator[] would quietly add a missing register as black.
            if (!d.registers.count(colour)) {
                return d; // drawn with a register never defined
            }
            // Bit 0 is the top row of the band: '~' (126) gives 63, six pixels set, and '?' (63)
            // gives 0, a step right with nothing drawn.
            int bits = *p - 63;
            for (int r = 0; r < repeat; ++r, ++x) {
                for (int k = 0; k < 6; ++k) {
                    if (bits >> k & 1) {
                        // Tested for set bits alone, so a last band of fewer than six rows passes
                        // if its lower bits are clear.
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
    // Adding 31 rounds to the nearest percent: level 44 gives 4431 / 63 = 70, and 63 gives 100.
    return (level * 100 + 31) / 63;
}

struct Frame {
    std::vector<uint8_t> pixels;
    uint8_t dac[256][3] = {};
    int width, height;
    IndexedFrame indexed() const { return {pixels.data(), pixels.size(), width, height, dac}; }
};

// Every pixel has the colour of its palette entry.
void expect_exact(const Frame& frame)
{
    std::string out;
    encode_sixel(frame.indexed(), out);
    Decoded d = decode(out);
    ASSERT_TRUE(d.well_formed) << frame.width << "x" << frame.height;
    ASSERT_EQ(d.width, frame.width);
    ASSERT_EQ(d.height, frame.height);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint8_t* level = frame.dac[frame.pixels[i]];
        Rgb expected{percent(level[0]), percent(level[1]), percent(level[2])};
        ASSERT_EQ(d.pixels[i], expected)
            << "pixel " << i << " of " << frame.width << "x" << frame.height;
    }
}

} // namespace

TEST(SixelEncode, EveryPixelHasTheExactColourOfItsFramePixel)
{
    // A white picture with a small green patch: the case an own palette loses.
    Frame flat{std::vector<uint8_t>(size_t(64) * 48, 1), {}, 64, 48};
    flat.dac[1][0] = flat.dac[1][1] = flat.dac[1][2] = 63;
    flat.dac[2][0] = 44, flat.dac[2][1] = 51, flat.dac[2][2] = 17;
    // Twelve pixels, in the top three rows of the third band.
    for (int y = 12; y < 15; ++y) {
        for (int x = 14; x < 18; ++x) {
            flat.pixels[size_t(y) * 64 + size_t(x)] = 2;
        }
    }
    // All 256 registers, distinct channels so a swapped one shows; the last
    // band four rows high.
    Frame ramp{std::vector<uint8_t>(size_t(32) * 16), {}, 32, 16};
    for (int i = 0; i < 256; ++i) {
        ramp.dac[i][0] = uint8_t(i >> 2);
        ramp.dac[i][1] = uint8_t(63 - (i >> 2));
        ramp.dac[i][2] = uint8_t((i * 7) & 63);
    }
    // 37 is odd, so 256 pixels in a row visit each register once; the 512 pixels use each twice.
    for (size_t i = 0; i < ramp.pixels.size(); ++i) {
        ramp.pixels[i] = uint8_t(i * 37 % 256);
    }
    Frame dot{std::vector<uint8_t>(1, 3), {}, 1, 1};
    dot.dac[3][2] = 40;
    for (const Frame* frame : {&flat, &ramp, &dot}) {
        expect_exact(*frame);
    }
}

TEST(SixelEncode, OnlyUsedRegistersAreSetAndRunsAreCounted)
{
    Frame frame{std::vector<uint8_t>(size_t(1000) * 6, 7), {}, 1000, 6};
    frame.dac[7][0] = 63;
    frame.dac[9][2] = 63;
    for (int y = 0; y < 6; ++y) {
        for (int x = 990; x < 1000; ++x) {
            frame.pixels[size_t(y) * 1000 + size_t(x)] = 9; // the last ten columns
        }
    }
    std::string out;
    encode_sixel(frame.indexed(), out);
    // Register 7 stops after its 990 columns without writing the blank rest; $ goes back to the
    // left edge, and register 9 skips 990 columns before its ten.
    EXPECT_EQ(out, "\x1bP0;1;0q\"1;1;1000;6#7;2;100;0;0#9;2;0;0;100"
                   "#7!990~$#9!990?!10~-\x1b\\");
}

TEST(SixelEncode, AShortPixelBufferReadsAsIndexZero)
{
    Frame frame{std::vector<uint8_t>(8, 5), {}, 4, 4}; // half the rows missing
    frame.dac[5][1] = 63;
    std::string out;
    encode_sixel(IndexedFrame{frame.pixels.data(), frame.pixels.size(), 4, 4, frame.dac}, out);
    Decoded d = decode(out);
    ASSERT_TRUE(d.well_formed);
    EXPECT_EQ(d.pixels[0], (Rgb{0, 100, 0}));
    // Black from register 0, whose levels are zero; an undrawn pixel would read -1.
    EXPECT_EQ(d.pixels[15], (Rgb{0, 0, 0}));
}
