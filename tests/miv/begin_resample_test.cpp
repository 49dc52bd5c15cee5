#include "miv_fixture.h"
#include "textui/keys.h"
#include <string>

namespace {

using BeginResampleTest = MivTest;

struct SizeCase {
    int width, height, miv_width, miv_height, keep;
    int out_width, out_height;
    uint32_t x_step, y_step; // final, in 1/10000 source pixel
};

// Sizes from steps, the kept ratio, the 320 x 200 rule and the final steps.
// None of these asks: either keep is 0/1 or the steps are within 10.
TEST_F(BeginResampleTest, SizesAndSteps)
{
    const SizeCase cases[] = {
        {640, 480, 72, 54, 0, 72, 54, 88888, 88888},
        {640, 480, 72, 54, 1, 72, 54, 88888, 88888},
        {640, 480, 72, 54, 2, 72, 54, 88888, 88888},
        {1024, 768, 100, 100, 1, 100, 75, 102400, 102400},
        {1024, 768, 100, 100, 0, 100, 100, 102400, 76800},
        {320, 200, 80, 60, 1, 80, 60, 40000, 33333},
        {100, 60, 72, 54, 1, 72, 51, 13888, 11764},
        {72, 54, 72, 54, 0, 72, 54, 10000, 10000},
        {72, 54, 72, 54, 1, 72, 54, 10000, 10000},
        {72, 54, 72, 54, 2, 72, 54, 10000, 10000},
        // Steps 2.0555 and 2.0545: "Ask" asks nothing and skips the 320 x 200
        // rule; "Yes" gets it.
        {148, 113, 72, 55, 2, 72, 54, 20555, 20925},
        {148, 113, 72, 55, 1, 72, 55, 20555, 20545},
        {640, 480, 72, 80, 1, 72, 54, 88888, 88888},
        // So wide or so tall that the kept ratio leaves no row or column:
        // one is made.
        {4000, 54, 72, 54, 1, 72, 1, 555555, 540000},
        {72, 4000, 72, 54, 1, 1, 54, 720000, 740740},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " into " +
                     std::to_string(c.miv_width) + "x" + std::to_string(c.miv_height) + " keep " +
                     std::to_string(c.keep));
        picture(c.width, c.height);
        group_size(c.miv_width, c.miv_height);
        setup.keep_aspect = uint8_t(c.keep);
        ASSERT_EQ(begin_resample(false), 1);
        EXPECT_EQ(resample.out_width, c.out_width);
        EXPECT_EQ(resample.out_height, c.out_height);
        EXPECT_EQ(resample.x_step, c.x_step);
        EXPECT_EQ(resample.y_step, c.y_step);
        EXPECT_EQ(resample.x_divisor, c.x_step / 1000);
        EXPECT_EQ(resample.x_fraction, c.x_step % 10000 / 100);
        EXPECT_EQ(resample.y_fraction, c.y_step % 10000 / 100);
        EXPECT_EQ(resample.y_boundary, c.y_step / 10000);
        EXPECT_EQ(current_header.image_width, c.out_width);
        EXPECT_EQ(current_header.image_height, c.out_height);
        EXPECT_EQ(uint16_t(current_header.pic_width), c.width);
        EXPECT_EQ(uint16_t(current_header.pic_height), c.height);
        close_dialog();
        release_work_areas(resample);
    }
}

TEST_F(BeginResampleTest, ClearsThePixelBlockAndOpensTheProgressWindow)
{
    int depth = window_depth();
    ASSERT_EQ(begin_resample(true), 1);
    EXPECT_EQ(window_depth(), depth + 1);
    ASSERT_TRUE(block_bytes(0, PIXEL_BLOCK_SIZE, 0));
    // 30 x 3 centred, frame included: columns 25..54, rows 11..13.
    EXPECT_NE(headless_row(11).find("Resizing TEST.GIF"), std::string::npos);
    EXPECT_NE(headless_row(13).find("ESC to abort"), std::string::npos);
    close_dialog();
    EXPECT_EQ(window_depth(), depth);
}

struct AskCase {
    int key;
    int result;
    int out_height; // 640 x 400 into 72 x 54: kept 72 x 45, else 72 x 54
};

TEST_F(BeginResampleTest, AskedAboutTheRatio)
{
    const AskCase cases[] = {
        {KEY_ENTER, 1, 45},
        {KEY_DOWN, 1, 54}, // moves to " No" first, Enter then picks it
        {KEY_ESC, 0, 0},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.key);
        picture(640, 400);
        setup.keep_aspect = 2;
        int depth = window_depth();
        std::string question;
        headless_on_wait([&question, c] {
            if (!question.empty()) {
                return;
            }
            question = headless_screen();
            headless_key(c.key);
            if (c.key == KEY_DOWN) {
                headless_key(KEY_ENTER);
            }
        });
        ASSERT_EQ(begin_resample(false), c.result);
        headless_on_wait(nullptr);
        EXPECT_NE(question.find("Keep aspect ratio for TEST.GIF?"), std::string::npos);
        EXPECT_NE(question.find("Yes"), std::string::npos);
        if (c.result == 0) {
            // Nothing left open and nothing kept.
            EXPECT_EQ(window_depth(), depth);
            EXPECT_EQ(resample.work_row, nullptr);
            EXPECT_EQ(resample.column_sums_rgb, nullptr);
            continue;
        }
        EXPECT_EQ(window_depth(), depth + 1);
        EXPECT_EQ(resample.out_width, 72);
        EXPECT_EQ(resample.out_height, c.out_height);
        close_dialog();
        release_work_areas(resample);
    }
}

TEST_F(BeginResampleTest, RefusesPicturesSmallerThanTheMiv)
{
    // The caller's size check refuses them first; here they would give steps
    // below one pixel (a zero divisor for the narrowest).
    picture(1, 54);
    EXPECT_EQ(begin_resample(false), 0);
    picture(72, 0);
    EXPECT_EQ(begin_resample(false), 0);
    EXPECT_EQ(resample.work_row, nullptr);
}

} // namespace
