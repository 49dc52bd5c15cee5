// A JPEG (or a PNG, a WebP) stored turned or mirrored, with its
// orientation in Exif data, gives the MIV of the same picture stored upright: its size and the
// kept-ratio rules from the upright size, its pixels turned upright.
#include "miv_fixture.h"
#include "support/exif_segment.h"
#include "support/jpeg_writer.h"
#include "support/library_writer.h"
#include <cmath>
#include <string>

namespace {

using TurnedTest = MivFileTest;

// How far two MIVs of w x h pixels are apart: the mean and the largest
// difference of a level (grey levels, or 5-bit channels).
struct Apart {
    double mean = 0;
    int most = 0;
};

Apart apart(const std::string& a, const std::string& b, int w, int h, bool colour)
{
    Apart d;
    int n = 0;
    for (int i = 0; i < w * h; ++i) {
        for (int c = 0; c < (colour ? 3 : 1); ++c, ++n) {
            int x, y;
            if (colour) {
                int shift = 10 - 5 * c;
                x = (uint8_t(a[2 * size_t(i)]) | uint8_t(a[2 * size_t(i) + 1]) << 8) >> shift & 31;
                y = (uint8_t(b[2 * size_t(i)]) | uint8_t(b[2 * size_t(i) + 1]) << 8) >> shift & 31;
            } else {
                x = uint8_t(a[size_t(i)]) / 4;
                y = uint8_t(b[size_t(i)]) / 4;
            }
            d.mean += std::abs(x - y);
            d.most = std::max(d.most, std::abs(x - y));
        }
    }
    d.mean /= std::max(n, 1);
    return d;
}

// A picture with a different slope each way, so that any turn shows.
uint8_t upright_sample(int x, int y, int c, int w, int h)
{
    switch (c) {
    case 0:
        return uint8_t(x * 255 / (w - 1));
    case 1:
        return uint8_t(y * 255 / (h - 1));
    default:
        return uint8_t(255 - (x + 2 * y) * 255 / (w + 2 * h - 3));
    }
}

// The picture of w x h (upright) as stored with `orientation`.
std::string stored_jpeg(int w, int h, uint8_t orientation)
{
    bool sideways = orientation >= 5;
    int sw = sideways ? h : w, sh = sideways ? w : h;
    std::string jpeg = encode_jpeg(sw, sh, 3, 95, false,
                                   [&](int x, int y, int c) {
                                       PixelPlace p = upright_place(orientation, sw, sh, x, y);
                                       return upright_sample(p.x, p.y, c, w, h);
                                   },
                                   {1, 1});
    if (orientation == 1) {
        return jpeg;
    }
    return with_app1(jpeg, exif_payload(orientation, orientation % 2 == 0));
}

TEST_F(TurnedTest, EveryOrientationGivesTheUprightMiv)
{
    struct SizeCase {
        int width, height, miv_width, miv_height;
        int out_width, out_height; // upright
    };
    const SizeCase sizes[] = {
        {400, 250, 72, 54, 72, 45},
        // Under 320 x 200 upright (not so stored when sideways): the kept
        // ratio is made 1.2 times taller.
        {300, 180, 72, 54, 72, 51},
        {120, 200, 100, 75, 45, 75},
    };
    setup.keep_aspect = 1;
    for (const SizeCase& s : sizes) {
        group_size(s.miv_width, s.miv_height);
        write_file("up.jpg", stored_jpeg(s.width, s.height, 1));
        for (uint8_t orientation = 1; orientation <= 8; ++orientation) {
            write_file("turned.jpg", stored_jpeg(s.width, s.height, orientation));
            for (bool colour : {false, true}) {
                SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) +
                             " orientation " + std::to_string(orientation) +
                             (colour ? " colour" : " grey"));
                Made upright = make_file("UP.JPG", PIC_KIND_JPEG, colour);
                Made turned = make_file("TURNED.JPG", PIC_KIND_JPEG, colour);
                ASSERT_EQ(upright.result, 1);
                ASSERT_EQ(turned.result, 1);
                EXPECT_EQ(turned.header.image_width, s.out_width);
                EXPECT_EQ(turned.header.image_height, s.out_height);
                EXPECT_EQ(int(turned.header.pic_width), s.width);
                EXPECT_EQ(int(turned.header.pic_height), s.height);
                // The two files' compression, dithering and the places the
                // cells split pixels differ a little; a wrong turn would
                // put the slopes the wrong way (tens of levels).
                Apart d = apart(turned.pixels, upright.pixels, s.out_width, s.out_height, colour);
                EXPECT_LT(d.mean, 1.0);
                EXPECT_LE(d.most, 5);
                // Past the MIV the PixelBlock is zero.
                size_t end = size_t(s.out_width) * s.out_height * (colour ? 2 : 1);
                EXPECT_EQ(turned.pixels.find_first_not_of('\0', end), std::string::npos);
            }
        }
    }
}

// A PNG's eXIf and a WebP's EXIF chunk turn their MIVs as a JPEG's Exif
// segment does.
TEST_F(TurnedTest, PngAndWebpStoredTurnedGiveTheUprightMiv)
{
    const int w = 400, h = 250;
    group_size(72, 54);
    setup.keep_aspect = 1;
    struct Kind {
        const char* name;
        PicKind kind;
        std::string (*encode)(int, int, const JpegSampleFn&);
        std::string (*with_exif)(const std::string& file, int sw, int sh, uint8_t orientation);
    };
    const Kind kinds[] = {
        {"PNG", PIC_KIND_PNG, encode_png,
         [](const std::string& file, int, int, uint8_t o) {
             return with_exif_chunk(file, tiff_payload(o, o % 2 == 0));
         }},
        {"WebP", PIC_KIND_WEBP, encode_lossless_webp,
         [](const std::string& file, int sw, int sh, uint8_t o) {
             return with_webp_exif(file, sw, sh, tiff_payload(o, o % 2 == 0));
         }},
    };
    for (const Kind& k : kinds) {
        std::string ext = k.kind == PIC_KIND_PNG ? ".png" : ".web";
        std::string listed = k.kind == PIC_KIND_PNG ? ".PNG" : ".WEB";
        write_file("up" + ext, k.encode(w, h, [&](int x, int y, int c) {
            return upright_sample(x, y, c, w, h);
        }));
        for (uint8_t orientation = 2; orientation <= 8; ++orientation) {
            bool sideways = orientation >= 5;
            int sw = sideways ? h : w, sh = sideways ? w : h;
            std::string stored = k.encode(sw, sh, [&](int x, int y, int c) {
                PixelPlace p = upright_place(orientation, sw, sh, x, y);
                return upright_sample(p.x, p.y, c, w, h);
            });
            write_file("turned" + ext, k.with_exif(stored, sw, sh, orientation));
            for (bool colour : {false, true}) {
                SCOPED_TRACE(std::string(k.name) + " orientation " + std::to_string(orientation) +
                             (colour ? " colour" : " grey"));
                Made upright = make_file(("UP" + listed).c_str(), k.kind, colour);
                Made turned = make_file(("TURNED" + listed).c_str(), k.kind, colour);
                ASSERT_EQ(upright.result, 1);
                ASSERT_EQ(turned.result, 1);
                EXPECT_EQ(turned.header.image_width, 72);
                EXPECT_EQ(turned.header.image_height, 45);
                EXPECT_EQ(int(turned.header.pic_width), w);
                EXPECT_EQ(int(turned.header.pic_height), h);
                Apart d = apart(turned.pixels, upright.pixels, 72, 45, colour);
                EXPECT_LT(d.mean, 1.0);
                EXPECT_LE(d.most, 5);
            }
        }
    }
}

TEST_F(TurnedTest, CorpusPictureStoredTurned)
{
    REQUIRE_CORPUS();
    ASSERT_TRUE(copy_corpus("jpeg/hopper.jpg", "up.jpg"));
    ASSERT_TRUE(copy_corpus("jpeg/hopper_orientation_6.jpg", "turned.jpg"));
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "grey");
        Made upright = make_file("UP.JPG", PIC_KIND_JPEG, colour);
        Made turned = make_file("TURNED.JPG", PIC_KIND_JPEG, colour);
        ASSERT_EQ(turned.result, 1);
        Apart d = apart(turned.pixels, upright.pixels, 72, 54, colour);
        EXPECT_LT(d.mean, 1.0); // stored as it is, it would be some 9 levels off
    }
}

} // namespace
