#include "host/sixel_palette.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

uint16_t word_of(int r, int g, int b)
{
    return uint16_t(r << 10 | g << 5 | b);
}

// 5:5:5 words as the frame buffer holds them, little-endian.
std::vector<uint8_t> frame_bytes(const std::vector<uint16_t>& words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(uint8_t(w & 0xFF));
        bytes.push_back(uint8_t(w >> 8));
    }
    return bytes;
}

int level6(int channel5)
{
    return (channel5 * 63 + 15) / 31;
}

// The largest difference, in 6-bit levels, between a pixel and its palette colour.
int worst_error(const std::vector<uint16_t>& words, const std::vector<uint8_t>& indexes,
                const uint8_t palette[256][3])
{
    int worst = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            int channel = words[i] >> (10 - 5 * c) & 31;
            worst = std::max(worst, std::abs(palette[indexes[i]][c] - level6(channel)));
        }
    }
    return worst;
}

} // namespace

TEST(SixelPalette, AFrameOfFewColoursKeepsThemExactly)
{
    // A plain background with 255 distinct colours in one corner row; bit 15 is not colour.
    std::vector<uint16_t> words(320 * 200, word_of(10, 20, 30));
    for (int i = 0; i < 255; ++i) {
        words[size_t(i)] = word_of(i % 32, (i * 7) % 32, 31 - i % 32);
    }
    words[400] = 0x8000 | word_of(31, 0, 0);
    std::vector<uint8_t> bytes = frame_bytes(words);
    words[400] &= 0x7FFF;
    std::vector<uint8_t> indexes;
    uint8_t palette[256][3];
    index_hicolor(bytes.data(), bytes.size(), 320, 200, indexes, palette);
    ASSERT_EQ(indexes.size(), words.size());
    EXPECT_EQ(worst_error(words, indexes, palette), 0);
}

TEST(SixelPalette, SmallAreasOfColourKeepTheirsBesideALargeBackground)
{
    // Nine tenths black; the rest a spread of 1024 colours (all reds and
    // greens with one blue), each only a few pixels.
    std::vector<uint16_t> words(640 * 480, 0);
    for (size_t i = 0; i < words.size() / 10; ++i) {
        words[i] = word_of(int(i % 32), int(i / 32 % 32), 12);
    }
    std::vector<uint8_t> bytes = frame_bytes(words);
    std::vector<uint8_t> indexes;
    uint8_t palette[256][3];
    index_hicolor(bytes.data(), bytes.size(), 640, 480, indexes, palette);
    // 256 boxes of four neighbouring colours each: within one 5-bit step.
    EXPECT_LE(worst_error(words, indexes, palette), 3);
    EXPECT_EQ(std::set<uint8_t>(indexes.begin(), indexes.end()).size(), 256u);
    EXPECT_EQ(worst_error({0}, {indexes.back()}, palette), 0); // the background stays black
}

TEST(SixelPalette, WordsMissingFromAShortBufferAreBlack)
{
    std::vector<uint8_t> bytes = frame_bytes({word_of(31, 31, 31), word_of(31, 31, 31)});
    bytes.pop_back(); // half a word
    std::vector<uint8_t> indexes;
    uint8_t palette[256][3];
    index_hicolor(bytes.data(), bytes.size(), 2, 2, indexes, palette);
    ASSERT_EQ(indexes.size(), 4u);
    EXPECT_EQ(palette[indexes[0]][0], 63);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(palette[indexes[i]][0] + palette[indexes[i]][1] + palette[indexes[i]][2], 0);
    }
}
