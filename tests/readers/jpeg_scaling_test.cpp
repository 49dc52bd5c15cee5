// JPEGs larger than 4000 pixels come scaled down by the library's DCT
// scaling, then quantized as any other; the picture keeps its real size.
#include "reader_fixture.h"
#include "readers/jpeg.h"
#include "readers/jpeg_hooks.h"
#include "support/jpeg_reference.h"

namespace {

TEST(JpegScalingTest, EighthsThatBringBothSidesWithin4000)
{
    struct Case {
        uint32_t width, height;
        int eighths;
    };
    const Case cases[] = {
        {4000, 4000, 8},
        {4001, 1000, 7},
        {4032, 3024, 7},
        {6000, 4000, 5},
        {8000, 6000, 4},
        {3000, 8000, 4},
        {32000, 4000, 1},
        {32008, 4000, 1},
        {65535, 65535, 1}, // the least the library gives: 8192 x 8192
        // Never below a MIV's largest side (200), or the picture's own.
        {4001, 150, 8},
        {4001, 100, 8},
        {8000, 300, 6},
        {32000, 300, 6},
        {20000, 1000, 2},
        {40000, 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(miv_scale_eighths(c.width, c.height), c.eighths);
    }
}

using JpegScaledTest = ReaderTest;

TEST_F(JpegScaledTest, LargePictureDecodesAsTheLibraryScalesAndQuantizesIt)
{
    std::string bytes = make_jpeg(4100, 600, 3, 85, false);
    write_file("T.JPG", bytes);
    ASSERT_EQ(jpeg_read_info("T.JPG"), 1);
    EXPECT_EQ(picture_info.width, 4100);
    EXPECT_EQ(picture_info.height, 600);
    EXPECT_EQ(picture_info.layout.width, 3588); // 7/8, rounded up
    EXPECT_EQ(picture_info.layout.height, 525);

    JpegReference ref = jpeg_reference(bytes, 7);
    ASSERT_TRUE(ref.ok);
    ASSERT_EQ(ref.width, 3588);
    ASSERT_EQ(jpeg_decode("T.JPG", capture_sink), 1) << messages();
    EXPECT_EQ(picture_info.width, 4100);
    for (size_t i = 0; i < ref.colour_map.size(); i++) {
        for (int c = 0; c < 3; c++) {
            ASSERT_EQ(picture_info.palette[i][c], ref.colour_map[i][size_t(c)]) << "entry " << i;
        }
    }
    EXPECT_TRUE(capture.rows == ref.rows);
}

// A small progressive file that declares 65500 x 65500: scaled to 1/8 its
// rows would be small, but the library holds the whole picture's
// coefficients first, beyond its share of memory: refused with a message.
TEST_F(JpegScaledTest, GiantProgressivePictureIsRefusedNotDecoded)
{
    std::string file = make_jpeg(16, 16, 3, 75, true);
    size_t sof = file.find("\xff\xc2");
    ASSERT_NE(sof, std::string::npos);
    file.replace(sof + 5, 4, "\xff\xdc\xff\xdc"); // height and width 65500
    write_file("HUGE.JPG", file);
    ASSERT_EQ(jpeg_read_info("HUGE.JPG"), 1);
    EXPECT_EQ(picture_info.layout.width, 8188);
    EXPECT_EQ(jpeg_decode("HUGE.JPG", capture_sink), 0);
    EXPECT_EQ(messages(), "Picture too big: HUGE.JPG\n");
    EXPECT_TRUE(capture.rows.empty());
}

} // namespace
