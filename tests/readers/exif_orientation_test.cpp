// The orientation of a JPEG from its Exif data: the tag in either byte
// order, anything damaged counting as upright, and the orientation and
// upright size the JPEG reader gives for files carrying it.
#include "reader_fixture.h"
#include "readers/exif_orientation.h"
#include "readers/jpeg.h"
#include "support/exif_segment.h"
#include "support/jpeg_reference.h"
#include "support/picture_tools.h"

namespace {

// The length goes along with the pointer because the payloads hold zero bytes, so nothing here may
// stop at the first zero.
uint8_t orientation_of(const std::string& payload)
{
    return exif_orientation(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
}

// Each value is asked for as a bare entry and again behind three filler tags, so a reader that
// looks only at the first directory entry fails.
TEST(ExifOrientationTest, EveryValueInEitherByteOrderAndEveryType)
{
    // The type decides where the value lies in the entry's four-byte field. In big-endian order a
    // short 6 is 00 06 followed by padding, while a long 6 is 00 00 00 06; reading either as the
    // other gives a wrong number.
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
    // Little-endian, a short, and no filler tags: the offsets listed above and the byte strings
    // below hold only for this form.
    const std::string good = exif_payload(6, false);
    // Overwrites as many bytes as it is given, on a copy, so the length and all later offsets stay
    // and no case affects another. Strings with a zero byte must be built with their length, or
    // they would end at that zero.
    auto changed = [&good](size_t at, const std::string& bytes) {
        std::string p = good;
        p.replace(at, bytes.size(), bytes);
        return p;
    };
    // The same value as a long: its high half is the short's padding.
    std::string as_long = changed(18, std::string("\x04\0", 2));
    // This must come before the table: the case of 65542 calls replace on as_long itself, which is
    // changed from then on. It also shows that a long is accepted, so that case can fail only by
    // its value.
    EXPECT_EQ(orientation_of(as_long), 6);
    struct Case {
        const char* what;
        std::string payload;
    };
    // Some values are picked to catch a number cut short. 06 00 01 00 is 65536 + 6 = 65542, whose
    // low half is 6, and 06 01 is 262, whose low byte is 6. An offset of FFFFFFFF added to the
    // TIFF start at 6 in 32 bits would wrap round to 5, inside the payload. Cut to 27 bytes, the
    // payload has 11 of the 12 bytes its entry needs.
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
    // Upright is also the answer for data that is not understood at all, so the unchanged payload
    // must give 6 for the 1s below to mean anything.
    EXPECT_EQ(orientation_of(good), 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(orientation_of(c.payload), 1);
    }
}

// A PNG's eXIf or a WebP's EXIF chunk holds the TIFF data alone; some
// writers put "Exif\0\0" before it as in a JPEG.
TEST(ExifOrientationTest, ChunkDataWithOrWithoutTheExifMark)
{
    // Goes through the chunk function, which must find out for itself whether the TIFF data starts
    // at byte 0 or after the six-byte mark.
    auto of_chunk = [](const std::string& data) {
        return exif_chunk_orientation(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    };
    for (bool big_endian : {false, true}) {
        EXPECT_EQ(of_chunk(tiff_payload(6, big_endian)), 6);
        EXPECT_EQ(of_chunk(tiff_payload(8, big_endian, 2, EXIF_LONG)), 8);
        EXPECT_EQ(of_chunk(exif_payload(3, big_endian)), 3);
    }
    // Twelve bytes are the 8 of the TIFF header, the 2 of the entry count and only 2 of the
    // entry's 12.
    EXPECT_EQ(of_chunk(tiff_payload(6, false).substr(0, 12)), 1);
    // Four bytes are shorter than the mark itself, with no TIFF data after them.
    EXPECT_EQ(of_chunk("Exif"), 1);
    EXPECT_EQ(of_chunk(""), 1);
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
    // The XMP case carries two APP1 segments, so the reader must pass over the one that is not
    // Exif instead of giving up there. The damaged payload of 20 bytes ends after the entry's
    // type, before its count and value.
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
        // Orientations 5 to 8 swap the sides, 1 to 4 keep them: stored as 40 x 30, a picture with
        // orientation 6 stands 30 wide and 40 high.
        bool sideways = c.orientation >= 5;
        EXPECT_EQ(upright_width(picture_info), sideways ? 30 : 40);
        EXPECT_EQ(upright_height(picture_info), sideways ? 40 : 30);
        // Damaged Exif data must not cost the user a message either; the picture is simply read as
        // upright.
        EXPECT_EQ(messages(), "");
    }
}

using LibraryOrientationTest = ReaderTest;

// A PNG's eXIf and a WebP's EXIF chunk turn the picture as a JPEG's APP1
// segment does: its header gives the orientation and the upright size, and
// its rows still come as stored.
TEST_F(LibraryOrientationTest, PngAndWebpHeadersGiveTheirChunksOrientation)
{
    REQUIRE_TOOLS("convert", "cwebp", "img2webp");
    // The fixed seed makes the random plasma come out the same each time the command is run.
    const std::string plasma = "convert -seed 4 -size 40x30 plasma:fractal";
    std::string png = make_with_tools(plasma + " PNG24:o.png", "o.png");
    std::string interlaced = make_with_tools(plasma + " -interlace PNG PNG24:o.png", "o.png");
    std::string palette = make_with_tools(plasma + " -colors 40 PNG8:o.png", "o.png");
    std::string lossy = make_with_tools(plasma + " i.png && cwebp -q 80 i.png -o o.webp", "o.webp");
    std::string lossless =
        make_with_tools(plasma + " i.png && cwebp -lossless i.png -o o.webp", "o.webp");
    std::string animated =
        make_with_tools(plasma + " a.png && convert -size 40x30 gradient:red-blue b.png && "
                                 "img2webp -lossy a.png b.png -o o.webp",
                        "o.webp");
    struct Case {
        const char* what;
        const char* name;
        PicKind kind;
        std::string file;
        uint8_t orientation;
    };
    // The damaged PNG data stops right after the entry count, the damaged WebP data 2 bytes into
    // the entry. Both pictures must still be read, as upright.
    const Case cases[] = {
        {"PNG without", "T.PNG", PIC_KIND_PNG, png, 1},
        {"PNG 6", "T.PNG", PIC_KIND_PNG, with_exif_chunk(png, tiff_payload(6, false)), 6},
        {"PNG 8 big-endian after the Exif mark", "T.PNG", PIC_KIND_PNG,
         with_exif_chunk(png, exif_payload(8, true)), 8},
        {"PNG 6 as a signed long", "T.PNG", PIC_KIND_PNG,
         with_exif_chunk(png, tiff_payload(6, true, 1, EXIF_SLONG)), 6},
        {"interlaced PNG 3", "T.PNG", PIC_KIND_PNG,
         with_exif_chunk(interlaced, tiff_payload(3, false)), 3},
        {"palette PNG 6", "T.PNG", PIC_KIND_PNG, with_exif_chunk(palette, tiff_payload(6, false)),
         6},
        {"PNG damaged", "T.PNG", PIC_KIND_PNG,
         with_exif_chunk(png, tiff_payload(6, false).substr(0, 10)), 1},
        {"WebP without", "T.WEB", PIC_KIND_WEBP, lossy, 1},
        {"lossy WebP 6", "T.WEB", PIC_KIND_WEBP,
         with_webp_exif(lossy, 40, 30, tiff_payload(6, true)), 6},
        {"lossless WebP 5 after the Exif mark", "T.WEB", PIC_KIND_WEBP,
         with_webp_exif(lossless, 40, 30, exif_payload(5, false)), 5},
        {"animated WebP 6", "T.WEB", PIC_KIND_WEBP,
         with_webp_exif(animated, 40, 30, tiff_payload(6, false, 0, EXIF_LONG)), 6},
        {"WebP damaged", "T.WEB", PIC_KIND_WEBP,
         with_webp_exif(lossy, 40, 30, tiff_payload(6, true).substr(0, 12)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops here if no picture was made, before the reader could be blamed for it.
        ASSERT_FALSE(c.file.empty());
        write_file(c.name, c.file);
        ASSERT_EQ(read_picture_info(c.name, c.kind), 1) << messages();
        EXPECT_EQ(picture_info.layout.orientation, c.orientation);
        EXPECT_EQ(picture_info.width, 40);
        bool sideways = c.orientation >= 5;
        EXPECT_EQ(upright_width(picture_info), sideways ? 30 : 40);
        EXPECT_EQ(upright_height(picture_info), sideways ? 40 : 30);
        // Rows captured in the case before must not count towards this one's 30.
        capture = Capture{};
        ASSERT_EQ(decode_picture(c.name, c.kind, capture_sink), 1) << messages();
        // Stored rows, not upright ones: with orientation 6 the upright height is 40, yet 30 rows
        // must arrive. Turning is left to whoever uses the orientation, which therefore has to be
        // still set after the decoding.
        EXPECT_EQ(capture.rows.size(), 30u);
        EXPECT_EQ(picture_info.layout.orientation, c.orientation);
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
    // The square picture shows only that the orientation is found, as swapping 128 and 128 changes
    // nothing. The 1 x 2 one shows the swap: with orientation 8 it is stored 2 wide and 1 high.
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
