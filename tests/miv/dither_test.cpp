#include "miv/detail/dither_error.h"
#include "miv/dither.h"
#include "miv_fixture.h"
#include <set>
#include <string>
#include <vector>

namespace {

using DitherTest = MivTest;

uint16_t word_of(int red, int green, int blue)
{
    return uint16_t(red << 10 | green << 5 | blue);
}

// Fills the PixelBlock with a one-colour MIV of the given size.
void one_colour_miv(int width, int height, uint16_t word)
{
    current_header.image_width = uint8_t(width);
    current_header.image_height = uint8_t(height);
    for (int i = 0; i < width * height; ++i) {
        pixel_words[i] = word;
    }
}

std::string bytes_hex(int count)
{
    std::string out;
    char text[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, i ? " %02X" : "%02X", pixel_block[i]);
        out += text;
    }
    return out;
}

struct SmallCase {
    int width, height;
    int red, green, blue; // 5-bit values of every word
    const char* bytes;
};

// Small one-colour MIVs whose bytes show each share of the diffusion: leaving
// out any one of 7/16, 1/16, 3/16 or 5/16 changes the 3 x 3 results.
TEST_F(DitherTest, SmallMivs)
{
    const SmallCase cases[] = {
        {3, 3, 0, 0, 5, "00 00 01 00 01 00 01 00 01"},
        {3, 3, 5, 6, 21, "26 26 27 26 2B 26 27 2A 27"},
        {3, 3, 31, 31, 31, "FF FF FF FF FF FF FF FF FF"},
        // Width 1: only the share below reaches a pixel that is read.
        // 184 carries 56, 184 + 280/16 = 201 crosses 192, 201 carries 9.
        {1, 3, 0, 0, 23, "02 03 02"},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        one_colour_miv(c.width, c.height, word_of(c.red, c.green, c.blue));
        dither_miv();
        EXPECT_EQ(bytes_hex(c.width * c.height), c.bytes);
    }
}

TEST_F(DitherTest, WhiteGivesFFEverywhere)
{
    one_colour_miv(200, 150, word_of(31, 31, 31));
    int depth = window_depth();
    dither_miv();
    EXPECT_EQ(window_depth(), depth);
    ASSERT_TRUE(block_bytes(0, 200 * 150, 0xFF));
}

// 160 on every channel: red and green carry nothing, blue carries 32 a pixel,
// which stays below 192 along the first row and tips some pixels below it.
TEST_F(DitherTest, BlueErrorReachesTheRowsBelow)
{
    one_colour_miv(72, 54, word_of(20, 20, 20));
    dither_miv();
    ASSERT_TRUE(block_bytes(0, 72, 0xB6));
    std::set<uint8_t> later(pixel_block + 72, pixel_block + size_t(72) * 54);
    EXPECT_EQ(later, (std::set<uint8_t>{0xB6, 0xB7}));
}

struct ErrorCase {
    int value, mask, error;
};

TEST(DitherError, DroppedBits)
{
    const ErrorCase cases[] = {
        {0, RED_GREEN_DROPPED, 0},    {31, RED_GREEN_DROPPED, 31}, {32, RED_GREEN_DROPPED, 0},
        {255, RED_GREEN_DROPPED, 31}, {256, RED_GREEN_DROPPED, 0}, {257, RED_GREEN_DROPPED, 1},
        {270, RED_GREEN_DROPPED, 14}, {64, BLUE_DROPPED, 0},       {255, BLUE_DROPPED, 63},
        {256, BLUE_DROPPED, 0},       {257, BLUE_DROPPED, 1},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(carried_error(c.value, c.mask), c.error) << c.value << " mask " << c.mask;
    }
}

} // namespace
