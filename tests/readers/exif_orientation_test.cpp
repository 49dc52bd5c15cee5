// The orientation of a JPEG from its Exif data: the tag in either byte
// order, anything damaged counting as upright, and the orientation and
// upright size the JPEG reader gives for files carrying it.
#include "reader_fixture.h"
#include "readers/exif_orientation.h"
#include "readers/jpeg.h"
#include "support/exif_segment.h"
#include "support/jpeg_reference.h"

namespace {

uint8_t orientation_of(const std::string& payload)
{
    return exif_orientation(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
}

TEST(ExifOrientationTest, EveryValueInEitherByteOrderAndEveryType)
{
    for (uint16_t type : {EXIF_SHORT, EXIF_LONG, EXIF_SLONG}) {
        for (bool big_endian : {false, true}) {
            for (uint16_t value = 1; value <= 8; ++value) {
                SCOPED_TRACE(std::to_string(value) + (big_endian ? " MM" : " II") + " type " +
                             std::to_string(type));
                EXPECT_EQ(orientation_of(exif_payload(value, big_endian, 0, type)), value);
                // After other tags of the directory.
                EXPECT_EQ(orientation_of(exif_payload(value, big_endian, 3, type)), value);
            }
        }
    }
}

// Offsets in a payload without filler tags: byte order at 6, 42 at 8, the
// directory's offset at 10, its entry count at 14, the orientation entry at
// 16 (tag, type at 18, count at 20, value at 24).
TEST(ExifOrientationTest, DamagedOrMissingCountsAsUpright)
{
    const std::string good = exif_payload(6, false);
    auto changed = [&good](size_t at, const std::string& bytes) {
        std::string p = good;
        p.replace(at, bytes.size(), bytes);
        return p;
    };
    // The same value as a long: its high half is the short's padding.
    std::string as_long = changed(18, std::string("\x04\0", 2));
    EXPECT_EQ(orientation_of(as_long), 6);
    struct Case {
        const char* what;
        std::string payload;
    };
    const Case cases[] = {
        {"not Exif", changed(0, "Exig")},
        {"no byte order", changed(6, "IM")},
        {"not TIFF", changed(8, std::string("\x2B\0", 2))},
        {"directory past the end", changed(10, std::string("\xF0\0\0\0", 4))},
        {"directory far past the end", changed(10, "\xFF\xFF\xFF\xFF")},
        {"more entries than bytes", good.substr(0, 16 + 11)},
        {"no entries", changed(14, std::string("\0\0", 2))},
        {"another tag", changed(16, std::string("\x13\x01", 2))},
        {"a rational", changed(18, std::string("\x05\0", 2))},
        {"a long of 65542", as_long.replace(26, 2, std::string("\x01\0", 2))},
        {"no value", changed(20, std::string("\0\0\0\0", 4))},
        {"value 0", changed(24, std::string("\0\0", 2))},
        {"value 9", changed(24, std::string("\x09\0", 2))},
        {"value 262", changed(24, std::string("\x06\x01", 2))},
        {"only the header", good.substr(0, 6)},
        {"empty", ""},
    };
    EXPECT_EQ(orientation_of(good), 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(orientation_of(c.payload), 1);
    }
}

using JpegOrientationTest = ReaderTest;

TEST_F(JpegOrientationTest, HeaderGivesOrientationAndUprightSize)
{
    const std::string plain = make_jpeg(40, 30, 3, 90, false);
    struct Case {
        const char* what;
        std::string file;
        uint8_t orientation;
    };
    const Case cases[] = {
        {"none", plain, 1},
        {"3, little-endian", with_app1(plain, exif_payload(3, false)), 3},
        {"6, big-endian", with_app1(plain, exif_payload(6, true)), 6},
        {"6 as a long", with_app1(plain, exif_payload(6, false, 0, EXIF_LONG)), 6},
        {"6 as a signed long, big-endian", with_app1(plain, exif_payload(6, true, 2, EXIF_SLONG)),
         6},
        {"8 after an XMP segment",
         with_app1(with_app1(plain, exif_payload(8, false)),
                   std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)),
         8},
        {"damaged", with_app1(plain, exif_payload(6, false).substr(0, 20)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("T.JPG", c.file);
        ASSERT_EQ(jpeg_read_info("T.JPG"), 1);
        EXPECT_EQ(picture_info.layout.orientation, c.orientation);
        // The stored size stays; the upright one follows the orientation.
        EXPECT_EQ(picture_info.width, 40);
        bool sideways = c.orientation >= 5;
        EXPECT_EQ(upright_width(picture_info), sideways ? 30 : 40);
        EXPECT_EQ(upright_height(picture_info), sideways ? 40 : 30);
        EXPECT_EQ(messages(), "");
    }
}

TEST_F(JpegOrientationTest, CorpusFilesWithAnOrientation)
{
    REQUIRE_CORPUS();
    struct Case {
        const char* corpus;
        uint8_t orientation;
        int upright_width, upright_height;
    };
    const Case cases[] = {
        {"jpeg/hopper_orientation_6.jpg", 6, 128, 128},
        {"jpeg/orientation_rectangle.jpg", 8, 1, 2},
        {"jpeg/exif_gps_typeerror.jpg", 1, 800, 531},
        {"bad/hopper_bad_exif.jpg", 1, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corpus);
        ASSERT_TRUE(copy_corpus(c.corpus, "T.JPG"));
        ASSERT_EQ(jpeg_read_info("T.JPG"), 1);
        EXPECT_EQ(picture_info.layout.orientation, c.orientation);
        EXPECT_EQ(upright_width(picture_info), c.upright_width);
        EXPECT_EQ(upright_height(picture_info), c.upright_height);
    }
}

} // namespace
