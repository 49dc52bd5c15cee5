// MIVs of photos as cameras and print work make them: larger than 4000
// pixels (decoded scaled down, then reduced as any picture), and CMYK.
#include "miv/dither.h"
#include "miv/group_miv.h"
#include "miv_fixture.h"
#include "reference_decode.h"
#include "store/group_store.h"
#include "support/jpeg_writer.h"
#include <cmath>
#include <string>

namespace {

using PhotoPictureTest = MivFileTest;

TEST_F(PhotoPictureTest, LargeJpegIsScaledThenReducedAsAnyPicture)
{
    struct Case {
        int width, height, eighths;
    };
    // 7/8 brings 4100 within 4000; 9000 x 300 keeps 225 rows (6/8), its
    // rows wider than 4000.
    const Case cases[] = {{4100, 600, 7}, {9000, 300, 6}};
    for (const Case& c : cases) {
        std::string path = host("big.jpg").string();
        std::string bytes = encode_jpeg(c.width, c.height, 3, 85, false, [](int x, int y, int ch) {
            return uint8_t((x / 7 + y * (ch + 1)) & 0xFF);
        });
        write_file("big.jpg", bytes);
        ReferencePicture ref = reference_jpeg(path, c.eighths);
        ASSERT_TRUE(ref.ok);
        for (bool colour : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + (colour ? " colour" : " grey"));
            Made made = make_file("BIG.JPG", PIC_KIND_JPEG, colour);
            ASSERT_EQ(made.result, 1);
            EXPECT_EQ(int(made.header.pic_width), c.width);
            EXPECT_EQ(int(made.header.pic_height), c.height);
            std::strcpy(ref.info.name, "BIG.JPG");
            EXPECT_TRUE(made.pixels == reference_making(ref, colour));
            EXPECT_EQ(made.header.image_width, current_header.image_width);
            EXPECT_EQ(made.header.image_height, current_header.image_height);
        }
    }
}

// Levels of a pixel of a MIV of the group's type, on a 0..1 scale.
std::array<double, 3> levels(const std::string& pixels, int i, uint8_t type)
{
    auto byte = [&](int k) { return uint8_t(pixels[size_t(k)]); };
    switch (type) {
    case GROUP_GRAY:
        return {byte(i) / 252.0, byte(i) / 252.0, byte(i) / 252.0};
    case GROUP_COLOR: {
        int w = byte(2 * i) | byte(2 * i + 1) << 8;
        return {(w >> 10 & 31) / 31.0, (w >> 5 & 31) / 31.0, (w & 31) / 31.0};
    }
    default:
        return {(byte(i) >> 5) / 7.0, (byte(i) >> 2 & 7) / 7.0, (byte(i) & 3) / 3.0};
    }
}

// The same picture stored as Adobe YCCK and as RGB gives MIVs of every type
// that look alike; taken as RGB the CMYK one was dark noise.
TEST_F(PhotoPictureTest, CmykPictureGivesTheMivsOfItsRgbTwin)
{
    REQUIRE_CORPUS();
    ASSERT_TRUE(copy_corpus("jpeg/pil_sample_cmyk.jpg", "cmyk.jpg"));
    ASSERT_TRUE(copy_corpus("jpeg/pil_sample_rgb.jpg", "rgb.jpg"));
    group_size(72, 54);
    for (uint8_t type : {GROUP_GRAY, GROUP_COLOR, GROUP_DITHERED}) {
        SCOPED_TRACE(int(type));
        group.header.group_type = type;
        std::string made[2];
        const char* names[] = {"CMYK.JPG", "RGB.JPG"};
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(make_miv_for_group(names[k], PIC_KIND_JPEG), 1);
            made[k].assign(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE);
        }
        // Means over 3 x 3 squares, where the dithering evens out.
        double total = 0;
        int count = 0;
        for (int y = 0; y + 3 <= 54; y += 3) {
            for (int x = 0; x + 3 <= 72; x += 3) {
                for (int c = 0; c < 3; ++c, ++count) {
                    double mean[2] = {0, 0};
                    for (int k = 0; k < 2; ++k) {
                        for (int v = y; v < y + 3; ++v) {
                            for (int u = x; u < x + 3; ++u) {
                                mean[k] += levels(made[k], v * 72 + u, type)[size_t(c)] / 9;
                            }
                        }
                    }
                    total += std::fabs(mean[0] - mean[1]);
                }
            }
        }
        EXPECT_LT(total / count, 0.03) << "mean difference on a 0..1 scale";
    }
}

} // namespace
