// CMYK and YCCK JPEGs come out in their own colours: inks taken as Adobe
// stores them (inverted) when its marker is there, as they are otherwise.
#include "reader_fixture.h"
#include "readers/jpeg.h"
#include "support/jpeg_writer.h"
#include <cmath>

namespace {

using JpegCmykTest = ReaderTest;

// The mean colour (6-bit levels) of the decoded pixels in a square.
std::array<double, 3> mean_colour(const Rows& rows, int x0, int y0, int size)
{
    std::array<double, 3> sum{};
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum[size_t(c)] += picture_info.palette[rows[size_t(y)][size_t(x)]][c];
            }
        }
    }
    for (double& s : sum) {
        s /= size * size;
    }
    return sum;
}

TEST_F(JpegCmykTest, InksBecomeTheirColoursInEveryForm)
{
    struct Ink {
        uint8_t c, m, y, k;
        Rgb colour;
    };
    // Squares of 16 x 16 in a row, one ink each.
    const Ink inks[] = {
        {0, 0, 0, 0, {255, 255, 255}},   {255, 0, 0, 0, {0, 255, 255}},
        {0, 255, 255, 0, {255, 0, 0}},   {0, 0, 255, 0, {255, 255, 0}},
        {0, 0, 0, 255, {0, 0, 0}},       {0, 128, 255, 0, {255, 127, 0}},
        {0, 0, 0, 128, {127, 127, 127}}, {255, 255, 0, 128, {0, 0, 127}},
    };
    const int n = int(std::size(inks));
    for (CmykForm form : {CmykForm::ADOBE_CMYK, CmykForm::ADOBE_YCCK, CmykForm::PLAIN_CMYK}) {
        SCOPED_TRACE(int(form));
        bool inverted = form != CmykForm::PLAIN_CMYK;
        write_file("T.JPG", encode_cmyk_jpeg(16 * n, 16, form, [&](int x, int, int channel) {
                       const Ink& ink = inks[x / 16];
                       uint8_t v = channel == 0   ? ink.c
                                   : channel == 1 ? ink.m
                                   : channel == 2 ? ink.y
                                                  : ink.k;
                       return uint8_t(inverted ? 255 - v : v);
                   }));
        ASSERT_EQ(jpeg_read_info("T.JPG"), 1);
        EXPECT_EQ(picture_info.colours, 257) << "Truecolor";
        ASSERT_EQ(jpeg_decode("T.JPG", capture_sink), 1) << messages();
        ASSERT_EQ(capture.rows.size(), 16u);
        for (int i = 0; i < n; ++i) {
            // The middle of the square, away from the edges' ringing.
            std::array<double, 3> got = mean_colour(capture.rows, 16 * i + 4, 4, 8);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[size_t(c)], inks[i].colour[size_t(c)] / 4.0, 1.5)
                    << "square " << i << " channel " << c;
            }
        }
        capture = Capture{};
    }
}

// The same picture stored as Adobe YCCK and as RGB.
TEST_F(JpegCmykTest, CorpusCmykPictureLooksLikeItsRgbTwin)
{
    REQUIRE_CORPUS();
    Rows decoded[2];
    PictureInfo info[2];
    const char* files[] = {"jpeg/pil_sample_cmyk.jpg", "jpeg/pil_sample_rgb.jpg"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(copy_corpus(files[i], "T.JPG"));
        capture = Capture{};
        ASSERT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
        decoded[i] = capture.rows;
        info[i] = picture_info;
    }
    // Means of 4 x 4 squares, where the dithering of the two evens out.
    double total = 0;
    int squares = 0;
    for (int y = 0; y + 4 <= 100; y += 4) {
        for (int x = 0; x + 4 <= 100; x += 4, ++squares) {
            for (int c = 0; c < 3; ++c) {
                double mean[2] = {0, 0};
                for (int i = 0; i < 2; ++i) {
                    for (int v = y; v < y + 4; ++v) {
                        for (int u = x; u < x + 4; ++u) {
                            mean[i] += info[i].palette[decoded[i][size_t(v)][size_t(u)]][c] / 16.0;
                        }
                    }
                }
                total += std::fabs(mean[0] - mean[1]);
            }
        }
    }
    EXPECT_LT(total / (3 * squares), 2.0) << "mean difference in 6-bit levels";
}

} // namespace
