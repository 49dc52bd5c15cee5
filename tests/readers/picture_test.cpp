#include "display/viewer.h"
#include "miv/group_miv.h"
#include "reader_fixture.h"
#include "readers/picture.h"
#include "store/group_store.h"
#include "support/gif_encoder.h"
#include "support/jpeg_reference.h"

namespace {

using PictureTest = ReaderTest;

// A GIF of the given size: the header is all the size checks read.
std::string gif_of_size(int width, int height)
{
    GifPicture s;
    s.width = uint16_t(width);
    s.height = uint16_t(height);
    s.global_table = colour_table(2, 1);
    s.min_code_size = 2;
    return encode_gif(s);
}

// A group type no maker answers to: a picture that passes the checks
// gives 0 without a message, one refused gives its message.
constexpr uint8_t NO_MAKER = 3;

void open_test_group(int miv_width, int miv_height)
{
    group = OpenGroup{};
    group.is_open = true;
    group.miv_width = uint16_t(miv_width);
    group.miv_height = uint16_t(miv_height);
    group.header.group_type = NO_MAKER;
}

TEST_F(PictureTest, SizeChecksBeforeMaking)
{
    struct SizeCase {
        int miv_width, miv_height, width, height;
        const char* message;
    };
    const SizeCase cases[] = {
        {72, 54, 72, 54, ""},
        {72, 54, 71, 54, "Picture too small: T.GIF\n"},
        {72, 54, 72, 53, "Picture too small: T.GIF\n"},
        {200, 150, 4000, 4000, ""},
        // Any size a file can state is taken.
        {200, 150, 4001, 4000, ""},
        {200, 150, 4000, 4001, ""},
        {72, 54, 71, 4001, "Picture too small: T.GIF\n"},
        {72, 54, 4001, 53, "Picture too small: T.GIF\n"},
        {72, 54, 65535, 65535, ""},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        open_test_group(c.miv_width, c.miv_height);
        write_file("T.GIF", gif_of_size(c.width, c.height));
        EXPECT_EQ(make_miv_for_group("T.GIF", PIC_KIND_GIF), 0);
        EXPECT_EQ(messages(), c.message);
    }
    // The same checks for a JPEG.
    write_file("T.JPG", make_jpeg(100, 60, 3, 80, false));
    open_test_group(100, 60);
    EXPECT_EQ(make_miv_for_group("T.JPG", PIC_KIND_JPEG), 0);
    EXPECT_EQ(messages(), "");
    open_test_group(100, 61);
    EXPECT_EQ(make_miv_for_group("T.JPG", PIC_KIND_JPEG), 0);
    EXPECT_EQ(messages(), "Picture too small: T.JPG\n");
    // A picture that cannot be read is refused by its reader alone.
    EXPECT_EQ(make_miv_for_group("NOPE.GIF", PIC_KIND_GIF), 0);
    EXPECT_EQ(messages(), "Cannot open GIF NOPE.GIF\n");
    EXPECT_EQ(make_miv_for_group("NOPE.JPG", PIC_KIND_JPEG), 0);
    EXPECT_EQ(messages(), "Cannot open JPEG NOPE.JPG\n");
}

TEST_F(PictureTest, OperationsGoToTheReaderOfTheKind)
{
    GifPicture s;
    s.width = 6;
    s.height = 4;
    s.min_code_size = 2;
    s.global_table = colour_table(4, 3);
    s.pixels = test_pixels(6, 4, 4, 3);
    write_file("T.GIF", encode_gif(s));
    write_file("T.JPG", make_jpeg(9, 5, 3, 80, false));

    ASSERT_EQ(read_picture_info("T.GIF", PIC_KIND_GIF), 1);
    EXPECT_EQ(picture_info.colours, 4);
    ASSERT_EQ(read_picture_info("T.JPG", PIC_KIND_JPEG), 1);
    EXPECT_EQ(picture_info.colours, 257);
    EXPECT_EQ(decode_picture("T.GIF", PIC_KIND_GIF, capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 4u);
    capture = Capture{};
    EXPECT_EQ(decode_picture("T.JPG", PIC_KIND_JPEG, capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 5u);
    EXPECT_EQ(picture_info.colours, 0);

    // The GIF file read as a JPEG is refused by the JPEG reader.
    EXPECT_EQ(read_picture_info("T.GIF", PIC_KIND_JPEG), 0);
    EXPECT_EQ(messages(), "Not a JPEG file: starts with 0x47 0x49\n");

    capture = Capture{};
    for (PicKind kind : {PIC_KIND_DIR, PicKind(3), PicKind(0)}) {
        EXPECT_EQ(read_picture_info("T.GIF", kind), 0);
        EXPECT_EQ(decode_picture("T.GIF", kind, capture_sink), 0);
        EXPECT_EQ(show_picture("T.GIF", kind), 0);
        EXPECT_EQ(make_miv_for_group("T.GIF", kind), 0);
    }
    EXPECT_TRUE(capture.rows.empty());
    EXPECT_EQ(messages(), "");
}

// A file that is no picture of its kind is refused by that kind's reader,
// naming the file, whichever way it is reached.
TEST_F(PictureTest, NewKindsGoToTheirReaders)
{
    struct Case {
        PicKind kind;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {PIC_KIND_PNG, "T.PNG", "Can't read PNG file T.PNG: invalid signature\n"},
        {PIC_KIND_WEBP, "T.WEB", "Can't read WebP file T.WEB: bitstream error\n"},
        {PIC_KIND_HEIF, "T.HEI", "Can't read HEIF file T.HEI: Invalid input: No 'ftyp' box\n"},
        {PIC_KIND_HEIF, "T.AVF", "Can't read HEIF file T.AVF: Invalid input: No 'ftyp' box\n"},
    };
    open_test_group(72, 54);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, "GIF89a" + std::string(100, '*'));
        EXPECT_EQ(read_picture_info(c.name, c.kind), 0);
        EXPECT_EQ(decode_picture(c.name, c.kind, capture_sink), 0);
        EXPECT_EQ(make_miv_for_group(c.name, c.kind), 0);
        EXPECT_EQ(messages(), std::string(c.message) + c.message + c.message);
    }
    EXPECT_TRUE(capture.rows.empty());
}

} // namespace
