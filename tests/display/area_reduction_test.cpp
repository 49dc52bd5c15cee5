// The reduction that fits a picture to the screen: each reduced pixel the
// exact area average of what it covers (within a level: rounded across,
// then down), whatever order the rows come in.
#include "display/area_reduction.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace {

// Checks the area reduction by feeding it source rows and comparing what it hands back with a slow
// average in doubles. start prepares a run, reduce_row takes the rows, and handed_on collects each
// finished row through the context pointer. Reduced keeps the rows by number, so that two runs can
// be compared whatever their order, and also the order in which they came.
struct Reduced {
    std::map<uint32_t, std::vector<uint8_t>> rows; // by row, as handed on
    std::vector<uint32_t> order;
};

struct Reduction {
    AreaReduction reduction;
    std::vector<uint32_t> memory;
    Reduced reduced;
};

// Copies the samples out, so the comparison does not depend on the reduction's buffer afterwards.
// A row handed on twice would overwrite its map entry but lengthen order.
void handed_on(void* context, uint32_t row, const uint8_t* samples)
{
    auto& run = *static_cast<Reduction*>(context);
    size_t n = size_t(run.reduction.width) * size_t(run.reduction.channels);
    run.reduced.order.push_back(row);
    run.reduced.rows[row].assign(samples, samples + n);
}

void start(Reduction& run, uint32_t sw, uint32_t sh, uint32_t w, uint32_t h, int channels)
{
    // Rounds up to whole 32-bit words. The non-zero fill means a reduction that counted on cleared
    // memory would give wrong averages.
    run.memory.assign(area_reduction_bytes(sw, w, h, channels) / 4 + 1, 0xDEADBEEF);
    start_area_reduction(run.reduction, run.memory.data(), sw, sh, w, h, channels);
}

// What a reduced sample should be: the mean over its cell, in doubles.
double exact(const std::vector<uint8_t>& source, uint32_t sw, uint32_t sh, uint32_t w, uint32_t h,
             int channels, uint32_t x, uint32_t y, int c)
{
    // The cell's edges in source pixels: going from 7 to 3, x = 1 covers 2.33 to 4.67.
    double x0 = double(x) * sw / w, x1 = double(x + 1) * sw / w;
    double y0 = double(y) * sh / h, y1 = double(y + 1) * sh / h;
    double sum = 0;
    for (uint32_t v = uint32_t(y0); v < sh && v < y1; ++v) {
        double dy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
        for (uint32_t u = uint32_t(x0); u < sw && u < x1; ++u) {
            // The part of the pixel inside the cell. In that example pixels 2, 3 and 4 weigh 0.67,
            // 1 and 0.67, together the cell's width of 2.33.
            double dx = std::min<double>(u + 1, x1) - std::max<double>(u, x0);
            sum += dx * dy * source[(size_t(v) * sw + u) * size_t(channels) + size_t(c)];
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(AreaReductionTest, EveryPixelIsTheAreaAverageInAnyRowOrder)
{
    struct Case {
        uint32_t sw, sh, w, h;
        int channels;
    };
    // Covers an unchanged size, uneven ratios on both axes, one and three channels, a very wide
    // source, and a result of a single row.
    const Case cases[] = {
        {10, 10, 10, 10, 1},     {7, 5, 3, 2, 3},     {1000, 700, 800, 560, 3},
        {640, 480, 533, 400, 1}, {37, 301, 5, 41, 3}, {65535, 3, 1280, 1, 1},
    };
    // The fixed seed repeats the same pixels and shuffles on each run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
        std::vector<uint8_t> source(size_t(c.sw) * c.sh * size_t(c.channels));
        for (uint8_t& s : source) {
            s = uint8_t(random());
        }
        std::vector<uint32_t> rows(c.sh);
        for (uint32_t y = 0; y < c.sh; ++y) {
            rows[y] = y;
        }
        std::vector<uint32_t> shuffled = rows;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        Reduction in_order, mixed;
        for (Reduction* run : {&in_order, &mixed}) {
            start(*run, c.sw, c.sh, c.w, c.h, c.channels);
            for (uint32_t y : run == &in_order ? rows : shuffled) {
                reduce_row(run->reduction, y, source.data() + size_t(y) * c.sw * size_t(c.channels),
                           handed_on, run);
            }
            // The map counts distinct rows and order counts calls; both equal to the height means
            // no row is missing or repeated.
            ASSERT_EQ(run->reduced.rows.size(), c.h) << "every row handed on once";
            ASSERT_EQ(run->reduced.order.size(), c.h);
        }
        EXPECT_TRUE(std::is_sorted(in_order.reduced.order.begin(), in_order.reduced.order.end()));
        // Compares bytes exactly: the order of the source rows may not change even the rounding.
        EXPECT_TRUE(in_order.reduced.rows == mixed.reduced.rows);
        int off = 0;
        for (uint32_t y = 0; y < c.h; ++y) {
            for (uint32_t x = 0; x < c.w; ++x) {
                for (int k = 0; k < c.channels; ++k) {
                    // Counts samples more than one level from the exact mean; the 1e-9 allows for
                    // error in the doubles. One total keeps a bad case from reporting every pixel.
                    off +=
                        std::abs(
                            in_order.reduced.rows[y][size_t(x) * size_t(c.channels) + size_t(k)] -
                            exact(source, c.sw, c.sh, c.w, c.h, c.channels, x, y, k)) > 1.0 + 1e-9;
                }
            }
        }
        EXPECT_EQ(off, 0);
    }
}

TEST(AreaReductionTest, RowsOfAPictureThatEndedEarly)
{
    Reduction run;
    // Six rows reduced to three, so each reduced row covers two: rows 0 and 1 complete row 0, and
    // row 2 is half of row 1.
    start(run, 4, 6, 2, 3, 1);
    const std::vector<uint8_t> row(4, 90);
    for (uint32_t y : {0u, 1u, 2u, 7u}) { // the last is past the picture
        reduce_row(run.reduction, y, row.data(), handed_on, &run);
    }
    EXPECT_EQ(run.reduced.order, std::vector<uint32_t>{0});
    // Row 1 has half its sources: handed on from what came; row 2 none.
    finish_area_reduction(run.reduction, handed_on, &run);
    EXPECT_EQ(run.reduced.order, (std::vector<uint32_t>{0, 1}));
    // Still 90, not 45: the mean is taken over the rows that came, without counting the absent one
    // as black.
    EXPECT_EQ(run.reduced.rows[1], std::vector<uint8_t>(2, 90));
}

} // namespace
