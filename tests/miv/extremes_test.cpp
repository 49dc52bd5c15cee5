// The reduction at the largest sizes a file can state (65535 either way):
// no product or sum of the fixed-point arithmetic may overflow, so every
// MIV pixel is the area average of its source pixels, give or take the
// described truncations.
#include "miv_fixture.h"
#include <cmath>
#include <string>

namespace {

using ExtremesTest = MivTest;

// Half the picture dark (level 0), half light (63): left and right, or top
// and bottom. The fraction of [from, to) that lies in the light half.
double light_share(double from, double to, double half)
{
    double lit = std::max(0.0, to - std::max(from, half));
    return lit / (to - from);
}

struct ExtremeCase {
    int width, height, miv_width, miv_height, keep;
    bool split_across; // light on the right, else at the bottom
    int out_width, out_height;
};

TEST_F(ExtremesTest, AreaAverageHoldsAt65535)
{
    const ExtremeCase cases[] = {
        {65535, 54, 72, 54, 0, true, 72, 54},     {65535, 150, 200, 150, 0, true, 200, 150},
        {72, 65535, 72, 54, 0, false, 72, 54},    {200, 65535, 200, 150, 0, false, 200, 150},
        {65535, 54, 72, 54, 1, true, 72, 1},      {72, 65535, 72, 54, 1, false, 1, 54},
        {65535, 300, 200, 150, 1, false, 200, 1}, {300, 65535, 200, 150, 1, true, 1, 150},
    };
    for (const ExtremeCase& c : cases) {
        for (bool colour : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " keep " +
                         std::to_string(c.keep) + (colour ? " colour" : " grey"));
            picture(c.width, c.height);
            group_size(c.miv_width, c.miv_height);
            setup.keep_aspect = uint8_t(c.keep);
            ASSERT_EQ(begin_resample(colour), 1);
            ASSERT_EQ(resample.out_width, c.out_width);
            ASSERT_EQ(resample.out_height, c.out_height);
            double half_x = c.width / 2.0, half_y = c.height / 2.0;
            Source source = [&](int x, int y) {
                return uint8_t(c.split_across ? (x >= c.width / 2 ? 63 : 0)
                                              : (y >= c.height / 2 ? 63 : 0));
            };
            ASSERT_EQ(feed(colour, source, c.height), 1);
            close_dialog();
            release_work_areas(resample);
            int wrong = 0;
            double cell_w = double(c.width) / c.out_width, cell_h = double(c.height) / c.out_height;
            for (int y = 0; y < c.out_height; ++y) {
                for (int x = 0; x < c.out_width; ++x) {
                    double share = c.split_across
                                       ? light_share(x * cell_w, (x + 1) * cell_w, half_x)
                                       : light_share(y * cell_h, (y + 1) * cell_h, half_y);
                    int level = 0;
                    if (colour) {
                        uint16_t word = pixel_words[y * c.out_width + x];
                        level = (word >> 10 & 31) * 2; // red, 6 bits
                        wrong += (word & 31) != (word >> 10 & 31);
                    } else {
                        level = pixel_block[y * c.out_width + x] / 4;
                    }
                    wrong += std::abs(level - 63 * share) > 3;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The set-up alone at 65535 x 65535: steps and divisors as 64-bit
// arithmetic gives them.
TEST_F(ExtremesTest, StepsOfTheLargestPicture)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        picture(65535, 65535);
        group_size(72, 54);
        setup.keep_aspect = uint8_t(keep);
        ASSERT_EQ(begin_resample(true), 1);
        uint64_t out_width = keep ? 54 : 72;
        uint64_t x_step = 65535ull * 10000 / out_width, y_step = 65535ull * 10000 / 54;
        EXPECT_EQ(resample.out_width, out_width);
        EXPECT_EQ(resample.out_height, 54);
        EXPECT_EQ(resample.x_step, x_step);
        EXPECT_EQ(resample.y_step, y_step);
        EXPECT_EQ(resample.x_divisor, x_step / 1000);
        EXPECT_EQ(resample.y_divisor, y_step / 1000);
        close_dialog();
        release_work_areas(resample);
    }
}

} // namespace
