#include "host/sixel_palette.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Level {
    int r, g, b;
};

// 6-bit levels as 8-bit RGBA, scaled as the frame's DAC levels are.
std::vector<uint8_t> rgba_of(const std::vector<Level>& levels)
{
    auto eight = [](int level) { return uint8_t(level << 2 | level >> 4); };
    std::vector<uint8_t> rgba;
    for (const Level& l : levels) {
        rgba.insert(rgba.end(), {eight(l.r), eight(l.g), eight(l.b), 255});
    }
    return rgba;
}

// The largest difference, in 6-bit levels, between a pixel and its palette colour.
int worst_error(const std::vector<Level>& levels, const std::vector<uint8_t>& indexes,
                const uint8_t palette[256][3])
{
    int worst = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const uint8_t* p = palette[indexes[i]];
        worst = std::max({worst, std::abs(p[0] - levels[i].r), std::abs(p[1] - levels[i].g),
                          std::abs(p[2] - levels[i].b)});
    }
    return worst;
}

} // namespace

TEST(SixelPalette, DacLevelsScaledToEightBitsComeBackAsThemselves)
{
    for (int level = 0; level < 64; ++level) {
        EXPECT_EQ(level_of(uint8_t(level << 2 | level >> 4)), level);
    }
}

TEST(SixelPalette, APictureOfFewColoursKeepsThemExactly)
{
    // A plain background with 255 distinct colours in one corner row.
    std::vector<Level> levels(size_t(320) * 200, Level{10, 20, 30});
    for (int i = 0; i < 255; ++i) {
        levels[size_t(i)] = Level{i % 64, (i * 7) % 64, 63 - i % 64};
    }
    std::vector<uint8_t> rgba = rgba_of(levels);
    std::vector<uint8_t> indexes;
    uint8_t palette[256][3];
    index_colours(rgba.data(), levels.size(), indexes, palette);
    ASSERT_EQ(indexes.size(), levels.size());
    EXPECT_EQ(worst_error(levels, indexes, palette), 0);
}

TEST(SixelPalette, SmallAreasOfColourKeepTheirsBesideALargeBackground)
{
    // Nine tenths black; the rest a spread of 1024 colours (reds and greens
    // two levels apart with one blue), each only a few pixels.
    std::vector<Level> levels(size_t(640) * 480, Level{0, 0, 0});
    for (size_t i = 0; i < levels.size() / 10; ++i) {
        levels[i] = Level{int(i % 32) * 2, int(i / 32 % 32) * 2, 24};
    }
    std::vector<uint8_t> rgba = rgba_of(levels);
    std::vector<uint8_t> indexes;
    uint8_t palette[256][3];
    index_colours(rgba.data(), levels.size(), indexes, palette);
    // 256 boxes of four neighbouring colours each: within one step of two levels.
    EXPECT_LE(worst_error(levels, indexes, palette), 3);
    EXPECT_EQ(std::set<uint8_t>(indexes.begin(), indexes.end()).size(), 256u);
    EXPECT_EQ(worst_error({{0, 0, 0}}, {indexes.back()}, palette), 0); // the background stays black
}
