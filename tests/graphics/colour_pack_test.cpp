/*
 * Checks the colour word helpers: the extractors over all 32768 15-bit words, the packers over a
 * sweep of each channel, and then a few fixed values. Expected results are computed with shifts in
 * the tests, so neither direction is used to prove the other.
 */
#include "graphics/colour_pack.h"
#include <gtest/gtest.h>

TEST(ColourPackTest, ExtractorsGiveEachFieldTimesEightForAllWords)
{
    for (uint32_t r = 0; r < 32; ++r) {
        for (uint32_t g = 0; g < 32; ++g) {
            for (uint32_t b = 0; b < 32; ++b) {
                uint16_t w = uint16_t(r << 10 | g << 5 | b);
                ASSERT_EQ(red_of_rgb555(w), r * 8) << std::hex << w;
                ASSERT_EQ(green_of_rgb555(w), g * 8) << std::hex << w;
                ASSERT_EQ(blue_of_rgb555(w), b * 8) << std::hex << w;
                // Bit 15 is not part of any channel.
                ASSERT_EQ(red_of_rgb555(uint16_t(w | 0x8000)), r * 8);
            }
        }
    }
}

// Each channel runs over every level (and past the clamp) while the other two
// hold distinct levels, so a swapped or shifted channel shows.
TEST(ColourPackTest, PackersKeepEachChannelInItsOwnField)
{
    for (uint16_t v = 0; v < 300; ++v) {
        uint16_t c = v > 255 ? 255 : v;
        // For v = 200 this is 0xC0 | 0x08 | 0x02 = 0xCA; 256 to 299 must give the same as 255.
        ASSERT_EQ(pack_rgb332(v, 0x40, 0x80), (c & 0xE0) | 0x40 >> 3 | 0x80 >> 6) << v;
        ASSERT_EQ(pack_rgb332(0x20, v, 0x40), 0x20 | (c & 0xE0) >> 3 | 0x40 >> 6) << v;
        ASSERT_EQ(pack_rgb332(0x20, 0x60, v), 0x20 | 0x60 >> 3 | (c & 0xC0) >> 6) << v;

        uint16_t f = uint16_t(c >> 3);
        ASSERT_EQ(pack_rgb555(v, 0x08, 0x10), f << 10 | 1 << 5 | 2) << v;
        ASSERT_EQ(pack_rgb555(0x18, v, 0x10), 3 << 10 | f << 5 | 2) << v;
        ASSERT_EQ(pack_rgb555(0x18, 0x20, v), 3 << 10 | 4 << 5 | f) << v;
    }
    for (uint16_t v = 0; v < 80; ++v) {
        // Six-bit levels lose one bit instead of three, so 2, 4, 6 and 8 become 1, 2, 3 and 4.
        uint16_t f = uint16_t((v > 63 ? 63 : v) >> 1);
        ASSERT_EQ(pack_rgb555_from6(v, 2, 4), f << 10 | 1 << 5 | 2) << v;
        ASSERT_EQ(pack_rgb555_from6(6, v, 4), 3 << 10 | f << 5 | 2) << v;
        ASSERT_EQ(pack_rgb555_from6(6, 8, v), 3 << 10 | 4 << 5 | f) << v;
    }
}

TEST(ColourPackTest, KnownValues)
{
    struct Case {
        uint16_t got, want;
    };
    // Without the clamp, 300 would leave 0x20 in the red field, and 64 >> 1 would spill into bit
    // 15.
    const Case cases[] = {
        {pack_rgb332(255, 255, 255), 0xFF},
        {pack_rgb332(300, 0, 0), 0xE0},
        {pack_rgb332(0, 0xFFFF, 0), 0x1C}, // a negative level packs as the brightest
        {pack_rgb555(8, 8, 8), 0x0421},
        {pack_rgb555(0xFFFF, 0, 0), 0x7C00},
        {pack_rgb555_from6(63, 63, 63), 0x7FFF},
        {pack_rgb555_from6(64, 0, 0), 0x7C00},
        {red_of_rgb555(0x7FFF), 248},
        {blue_of_rgb555(0x0001), 8},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    }
}
