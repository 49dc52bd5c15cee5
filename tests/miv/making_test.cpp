#include "miv_fixture.h"
#include "textui/keys.h"
#include <algorithm>
#include <string>

namespace {

using MakingTest = MivTest;

struct RowCase {
    uint8_t levels[5];
    uint8_t columns[2];
};

// Five source pixels into two columns: step 2.5, divisor 25, the middle pixel
// split 50/50, each share truncated on its own.
TEST_F(MakingTest, HorizontalPassOfFivePixelsIntoTwo)
{
    const RowCase cases[] = {
        {{60, 30, 0, 63, 63}, {36, 50}},
        // 61 + 61 + 30 = 152 and 30 + 61 + 61 = 152: 60 each, not 61.
        {{61, 61, 61, 61, 61}, {60, 60}},
        {{0, 0, 0, 0, 0}, {0, 0}},
    };
    picture(5, 1);
    group_size(2, 1);
    ASSERT_EQ(begin_resample(false), 1);
    ASSERT_EQ(resample.x_divisor, 25);
    ASSERT_EQ(resample.x_fraction, 50);
    for (const RowCase& c : cases) {
        uint8_t row[5];
        std::memcpy(row, c.levels, 5);
        resample_row_grey(row, 5);
        EXPECT_EQ(resample.work_row[0], c.columns[0]);
        EXPECT_EQ(resample.work_row[1], c.columns[1]);
    }
    close_dialog();
}

TEST_F(MakingTest, ColourPassKeepsTheChannelsApart)
{
    const uint8_t red[5] = {60, 30, 0, 63, 63};
    const uint8_t green[5] = {63, 63, 0, 30, 60};
    for (int j = 0; j < 5; ++j) {
        picture_info.palette[j][0] = red[j];
        picture_info.palette[j][1] = green[j];
        picture_info.palette[j][2] = 0;
    }
    picture(5, 1);
    group_size(2, 1);
    ASSERT_EQ(begin_resample(true), 1);
    const uint8_t row[5] = {0, 1, 2, 3, 4};
    resample_row_colour(row, 5);
    const uint8_t expected[6] = {36, 50, 0, 50, 36, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(resample.work_row_rgb[i], expected[i]) << "entry " << i;
    }
    close_dialog();
}

TEST_F(MakingTest, GreyLevelOfAPaletteEntry)
{
    const uint8_t entry[3] = {63, 10, 1};
    std::memcpy(picture_info.palette[7], entry, 3);
    EXPECT_EQ(grey_level(7), (30 * 63 + 59 * 10 + 11 * 1) / 100);
    EXPECT_EQ(grey_level(63), 63);
}

TEST_F(MakingTest, PictureOfTheMivSizeGivesItsOwnLevels)
{
    auto level = [](int x, int y) { return uint8_t((x * 7 + y * 3) % 64); };
    ASSERT_EQ(make(false, level), 1);
    for (int y = 0; y < 54; ++y) {
        for (int x = 0; x < 72; ++x) {
            ASSERT_EQ(grey_pixel(x, y), 4 * level(x, y)) << x << "," << y;
        }
    }
    ASSERT_TRUE(block_bytes(72 * 54, PIXEL_BLOCK_SIZE, 0));
}

struct WhiteCase {
    int width, height;
    int darkest; // the lowest pixel of the 72 x 54 MIV
};

// A white picture gives only light pixels. With 112 x 80 the truncated
// divisors push the averages to 66 and 67; they are stored as 252, never
// wrapped into a dark pixel. With 73 x 55 some truncations do not cancel.
TEST_F(MakingTest, WhitePictureStaysLight)
{
    const WhiteCase cases[] = {{112, 80, 252}, {73, 55, 248}, {640, 480, 252}};
    for (const WhiteCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        picture(c.width, c.height);
        ASSERT_EQ(make(false, [](int, int) { return uint8_t(63); }), 1);
        int darkest = 255, lightest = 0;
        for (int i = 0; i < 72 * 54; ++i) {
            darkest = std::min<int>(darkest, pixel_block[i]);
            lightest = std::max<int>(lightest, pixel_block[i]);
        }
        EXPECT_EQ(darkest, c.darkest);
        EXPECT_EQ(lightest, 252);
    }
}

TEST_F(MakingTest, KeptRatioLeavesTheRestOfThePixelBlockZero)
{
    picture(640, 480);
    group_size(72, 80);
    setup.keep_aspect = 1;
    ASSERT_EQ(make(false, [](int, int) { return uint8_t(40); }), 1);
    EXPECT_EQ(current_header.image_width, 72);
    EXPECT_EQ(current_header.image_height, 54);
    ASSERT_TRUE(block_bytes(0, 72 * 54, 4 * 40));
    ASSERT_TRUE(block_bytes(72 * 54, PIXEL_BLOCK_SIZE, 0));
}

TEST_F(MakingTest, TruncatedPictureLeavesMissingRowsZero)
{
    picture(640, 480);
    ASSERT_EQ(begin_resample(false), 1);
    feed(
        false, [](int, int) { return uint8_t(40); }, 240);
    close_dialog();
    // Source rows 0..239 finish MIV rows 0..26; the flush writes row 27.
    EXPECT_EQ(resample.rows_done, 28);
    ASSERT_TRUE(block_bytes(0, 27 * 72, 4 * 40));
    ASSERT_TRUE(block_bytes(28 * 72, PIXEL_BLOCK_SIZE, 0));
}

TEST_F(MakingTest, RowsBeyondThePictureAreNotStored)
{
    ASSERT_EQ(begin_resample(false), 1);
    feed(
        false, [](int, int) { return uint8_t(63); }, 60);
    close_dialog();
    EXPECT_EQ(resample.out_index, 72 * 54);
    ASSERT_TRUE(block_bytes(72 * 54, PIXEL_BLOCK_SIZE, 0));
}

struct ProgressCase {
    int width, height;
    const char* shown; // at column 4 of the window's inside, after the last row
};

// The figure comes from the row just received, so the last MIV row shows less
// than 100; a last row written by the flush shows nothing new.
TEST_F(MakingTest, ProgressFigure)
{
    const ProgressCase cases[] = {
        {640, 480, "working...  99% done"},
        {72, 54, "working...  98% done"},
        {100, 54, "working...  98% done"},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.shown);
        picture(c.width, c.height);
        ASSERT_EQ(begin_resample(false), 1);
        feed(
            false, [](int x, int) { return uint8_t(x % 64); }, c.height);
        EXPECT_EQ(headless_text(30, 12, 20, 1), c.shown);
        close_dialog();
        release_work_areas(resample);
    }
}

// Keys are looked at after every 16th row and after the picture's last row.
TEST_F(MakingTest, EscStopsAndOtherKeysAreSwallowedAtTheNextPoll)
{
    picture(72, 60);
    uint8_t row[72] = {};
    auto rows_until_poll = [&row] {
        int rows = 1;
        while (grey_row_sink(row, 72) == 1 && key_waiting()) {
            ++rows;
        }
        return rows;
    };
    ASSERT_EQ(begin_resample(false), 1);
    headless_key('x');
    EXPECT_EQ(rows_until_poll(), 16);
    EXPECT_FALSE(key_waiting());
    headless_key(KEY_F1);
    EXPECT_EQ(rows_until_poll(), 16);
    EXPECT_FALSE(key_waiting());
    for (int y = 32; y < 59; ++y) {
        ASSERT_EQ(grey_row_sink(row, 72), 1);
    }
    headless_key(KEY_ESC);
    EXPECT_EQ(grey_row_sink(row, 72), STOPPED_BY_USER) << "the last row";
    close_dialog();
    release_work_areas(resample);

    ASSERT_EQ(begin_resample(false), 1);
    headless_key(KEY_ESC);
    for (int y = 0; y < 15; ++y) {
        ASSERT_EQ(grey_row_sink(row, 72), 1);
    }
    EXPECT_EQ(grey_row_sink(row, 72), STOPPED_BY_USER);
    EXPECT_FALSE(key_waiting());
    close_dialog();
}

// 5:5:5 from 6-bit levels, written out here: bit 15 zero, each level halved.
uint16_t packed(int red, int green, int blue)
{
    return uint16_t((red & 0x3E) << 9 | (green & 0x3E) << 4 | blue >> 1);
}

TEST_F(MakingTest, ColourPictureOfTheMivSizeGivesItsOwnLevels)
{
    for (int i = 0; i < 256; ++i) {
        picture_info.palette[i][0] = uint8_t(i % 64);
        picture_info.palette[i][1] = uint8_t(i * 5 % 64);
        picture_info.palette[i][2] = uint8_t(i * 11 % 64);
    }
    auto index = [](int x, int y) { return uint8_t(x + y * 3); };
    ASSERT_EQ(make(true, index), 1);
    for (int y = 0; y < 54; ++y) {
        for (int x = 0; x < 72; ++x) {
            const uint8_t* p = picture_info.palette[index(x, y)];
            ASSERT_EQ(pixel_words[y * 72 + x], packed(p[0], p[1], p[2])) << x << "," << y;
        }
    }
    ASSERT_TRUE(block_bytes(2 * 72 * 54, PIXEL_BLOCK_SIZE, 0));
}

// Averages above 63 in any channel pack as the top level.
TEST_F(MakingTest, WhiteColourPictureIsWhite)
{
    picture(112, 80);
    ASSERT_EQ(make(true, [](int, int) { return uint8_t(63); }), 1);
    for (int i = 0; i < 72 * 54; ++i) {
        ASSERT_EQ(pixel_words[i], 0x7FFF) << "pixel " << i;
    }
}

} // namespace
