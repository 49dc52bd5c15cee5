/*
 * Checks jpeg_decode and jpeg_read_info against jpeg_reference, which is handed the same bytes
 * directly, and against fixed results for refused, stopped and damaged files. A test writes its
 * bytes to a file, runs the reader on that name, then looks at the return value, the printed
 * message and the shared globals picture_info, capture and main_jpeg. Because those globals
 * outlive a call, capture is reset before a decode whose rows are counted or compared, and printed
 * text is taken before the next check of it. The comparison helper accepts a refusal as readily as
 * a picture, so some tests also pin down which of the two must happen.
 */
#include "host/headless.h"
#include "reader_fixture.h"
#include "readers/jpeg.h"
#include "support/gif_encoder.h"
#include "support/jpeg_reference.h"
#include <filesystem>

namespace {

using JpegTest = ReaderTest;

// The reader prints at most 80 characters of the library's message and then a newline, so the
// expected text is cut the same way. A shorter message stays whole.
std::string shown(const JpegReference& ref)
{
    return ref.message.substr(0, 80) + "\n";
}

// jpeg_decode of the file's bytes gives what the library gives directly:
// the same colour map in the palette and the same rows of indexes.
void expect_decoded_like_library(const std::string& bytes)
{
    // The caller must already have written these same bytes to T.JPG; otherwise two different
    // pictures are compared.
    JpegReference ref = jpeg_reference(bytes);
    capture = Capture{};
    // A value no decode leaves behind: the check for 0 further down passes only if jpeg_decode
    // really set the field.
    picture_info.colours = 1234;
    int result = jpeg_decode("T.JPG", capture_sink);
    std::string message = headless_take_stdout();
    // When the library refuses the file, the reader must give 0 and the same message. Palette,
    // size and rows are not looked at then.
    if (!ref.ok) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(message, shown(ref));
        return;
    }
    ASSERT_EQ(result, 1) << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(picture_info.width, ref.width);
    EXPECT_EQ(picture_info.height, ref.height);
    EXPECT_EQ(picture_info.colours, 0);
    EXPECT_STREQ(picture_info.name, "T.JPG");
    // Bounds the index of the loop below. Palette entries past the library's colour map are not
    // compared.
    ASSERT_LE(ref.colour_map.size(), 256u);
    for (size_t i = 0; i < ref.colour_map.size(); i++) {
        for (int c = 0; c < 3; c++) {
            ASSERT_EQ(picture_info.palette[i][c], ref.colour_map[i][size_t(c)]) << "entry " << i;
        }
    }
    EXPECT_TRUE(capture.rows == ref.rows);
}

TEST_F(JpegTest, CorpusPicturesDecodeAsTheLibraryQuantizesThem)
{
    REQUIRE_CORPUS();
    int decoded = 0;
    for (const std::filesystem::path& file : corpus_files("jpeg", {".jpg", ".mpo"})) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = host_file(file.string());
        write_file("T.JPG", bytes);
        JpegReference ref = jpeg_reference(bytes);
        if (ref.cmyk) {
            // Turned into RGB before quantizing (their colours are checked
            // on their own): every row, of the picture's width.
            capture = Capture{};
            // Any text this call prints is not taken here, so it would turn up in the message
            // checked after jpeg_read_info.
            EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
            EXPECT_EQ(capture.rows.size(), size_t(ref.height));
            for (const auto& row : capture.rows) {
                ASSERT_EQ(row.size(), size_t(ref.width));
            }
        } else {
            expect_decoded_like_library(bytes);
        }
        int info = jpeg_read_info("T.JPG");
        std::string message = messages();
        if (info) {
            EXPECT_EQ(message, "");
            // The header read marks the kind of picture in colours, 258 for grey and 257 for
            // colour, while a finished decode leaves 0.
            EXPECT_EQ(picture_info.colours, ref.grey ? 258 : 257);
            EXPECT_EQ(picture_info.width, ref.width);
            EXPECT_EQ(picture_info.height, ref.height);
        } else {
            // This holds one way only: a refused header means the library refused the file too,
            // but a header may read well and the decoding still fail.
            EXPECT_FALSE(ref.ok);
            EXPECT_EQ(message, shown(ref));
        }
        decoded += ref.ok;
    }
    // Keeps the test from passing on a corpus that is empty or mostly refused: at least 26 files
    // must decode.
    EXPECT_GT(decoded, 25);
}

TEST_F(JpegTest, MadePicturesDecodeAsTheLibraryQuantizesThem)
{
    struct Made {
        const char* what;
        int width, height, channels;
        bool progressive;
    };
    const Made cases[] = {
        {"colour", 203, 77, 3, false},
        {"grey", 64, 99, 1, false},
        {"progressive colour", 150, 120, 3, true},
        {"progressive grey", 31, 17, 1, true},
    };
    for (const Made& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = make_jpeg(c.width, c.height, c.channels, 85, c.progressive);
        write_file("T.JPG", bytes);
        expect_decoded_like_library(bytes);
        // Run after the decode, so it has to replace the 0 left in colours.
        EXPECT_EQ(jpeg_read_info("T.JPG"), 1);
        EXPECT_EQ(picture_info.colours, c.channels == 1 ? 258 : 257);
    }
}

// Our quantizer against the library's, on the layouts a decoding can take:
// sampling, scans, odd and one-pixel sizes, grey, and more components than
// the library quantizes.
TEST_F(JpegTest, EveryLayoutQuantizesAsTheLibraryDoes)
{
    uint32_t r = 99;
    // Noise over the whole range: sums beyond 0..255 are cut off.
    auto noise = [&r](int, int, int) {
        r = r * 1103515245u + 12345u;
        // The shift binds tighter than the &, so the top bit of r picks the end of the range. With
        // it set, r >> 28 is 8 to 15 and the sample 247 down to 240; with it clear the sample is 0
        // to 7. The first call turns 99 into 1873839200, whose top four bits give 6.
        return uint8_t(r >> 24 & 0x80 ? 255 - (r >> 28) : r >> 28);
    };
    struct Made {
        const char* what;
        std::string bytes;
    };
    const Made cases[] = {
        {"4:4:4", make_jpeg(101, 33, 3, 90, false, {1, 1})},
        {"4:2:2", make_jpeg(57, 40, 3, 90, false, {2, 1})},
        {"4:4:0", make_jpeg(64, 21, 3, 90, false, {1, 2})},
        {"progressive 4:4:4", make_jpeg(99, 61, 3, 90, true, {1, 1})},
        {"progressive 4:2:0", make_jpeg(35, 50, 3, 75, true)},
        {"one pixel", make_jpeg(1, 1, 3, 90, false)},
        {"one column", make_jpeg(1, 40, 3, 90, false, {1, 1})},
        {"one row", make_jpeg(77, 1, 3, 90, false)},
        {"two by three", make_jpeg(2, 3, 3, 90, true)},
        {"grey column", make_jpeg(1, 13, 1, 90, false)},
        {"grey odd", make_jpeg(33, 7, 1, 60, true)},
        {"colour noise", encode_jpeg(63, 47, 3, 100, false, noise, {1, 1})},
        {"grey noise", encode_jpeg(31, 29, 1, 100, false, noise)},
        {"five components", make_jpeg(16, 16, 5, 90, true)},
    };
    for (const Made& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("T.JPG", c.bytes);
        expect_decoded_like_library(c.bytes);
    }
    // Relies on "five components" staying the last case. The loop would also pass if the library
    // accepted it, so the refusal is checked here; add new cases before it.
    EXPECT_FALSE(jpeg_reference(cases[std::size(cases) - 1].bytes).ok);
}

TEST_F(JpegTest, TruncatedFilesEndAsTheLibraryEndsThem)
{
    for (bool progressive : {false, true}) {
        std::string bytes = make_jpeg(120, 90, 3, 90, progressive);
        // From only the two-byte start marker up to a file lacking just its last two bytes. The
        // size_t casts give the list one type, which the braces need.
        for (size_t cut : {size_t(2), size_t(200), bytes.size() / 2, bytes.size() - 2}) {
            SCOPED_TRACE(std::to_string(cut) + (progressive ? " progressive" : ""));
            std::string part = bytes.substr(0, cut);
            write_file("T.JPG", part);
            expect_decoded_like_library(part);
        }
    }
    // Cut in the entropy data: the picture is completed, with no message.
    std::string part = make_jpeg(120, 90, 3, 90, false);
    part.resize(part.size() / 2);
    write_file("T.JPG", part);
    capture = Capture{};
    // Stated outright, since the comparison above would also pass if both sides refused the file.
    EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 90u);
}

TEST_F(JpegTest, RefusedFilesShowTheLibraryMessage)
{
    write_file("T.JPG", "GIF89a and more");
    EXPECT_EQ(jpeg_read_info("T.JPG"), 0);
    // 0x47 0x49 are the "G" and "I" of the bytes written above.
    EXPECT_EQ(messages(), "Not a JPEG file: starts with 0x47 0x49\n");
    EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 0);
    EXPECT_EQ(messages(), "Not a JPEG file: starts with 0x47 0x49\n");
    EXPECT_TRUE(main_jpeg.jpeg_failed);

    // An empty file reads as the end-of-image marker the input supplies.
    write_file("E.JPG", "");
    EXPECT_EQ(jpeg_read_info("E.JPG"), 0);
    EXPECT_EQ(messages(), "Not a JPEG file: starts with 0xff 0xd9\n");

    // A file that cannot be opened says so, as a GIF does.
    EXPECT_EQ(jpeg_read_info("NOPE.JPG"), 0);
    EXPECT_EQ(jpeg_decode("NOPE.JPG", capture_sink), 0);
    EXPECT_TRUE(main_jpeg.jpeg_failed);
    // Nothing took the output between the two calls, so both lines are there, one from the header
    // read and one from the decoding.
    EXPECT_EQ(messages(), "Cannot open JPEG NOPE.JPG\nCannot open JPEG NOPE.JPG\n");
}

TEST_F(JpegTest, SinkStopsTheDecoding)
{
    write_file("T.JPG", make_jpeg(40, 64, 3, 80, false));
    // Early, and once rows have gone round the quantizing thread's slots.
    for (int stop : {5, 45}) {
        capture = Capture{};
        capture.stop_after = stop;
        capture.stop_code = STOPPED_BY_USER;
        EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 0);
        // The row on which the sink stops counts as delivered: 5 gives five rows, not four.
        EXPECT_EQ(capture.rows.size(), size_t(stop));
        EXPECT_EQ(messages(), "");
        EXPECT_TRUE(main_jpeg.jpeg_failed);
    }

    capture = Capture{};
    capture.stop_after = 1;
    // Both codes make jpeg_decode give 0, but STOPPED_BY_USER is silent while -1 brings the
    // general message.
    capture.stop_code = -1;
    EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 0);
    EXPECT_EQ(capture.rows.size(), 1u);
    EXPECT_EQ(messages(), "Can't read JPEG file\n");

    // The next run starts afresh.
    capture = Capture{};
    EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 64u);
}

TEST_F(JpegTest, HeaderReadThenDecodingSetColours)
{
    write_file("T.JPG", make_jpeg(40, 30, 3, 80, false));
    write_file("G.JPG", make_jpeg(40, 30, 1, 80, false));
    ASSERT_EQ(jpeg_read_info("T.JPG"), 1);
    EXPECT_EQ(picture_info.colours, 257);
    EXPECT_STREQ(picture_info.name, "T.JPG");
    ASSERT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
    EXPECT_EQ(picture_info.colours, 0);
    // A header read after a decode must overwrite both colours and name, here from 0 and "T.JPG"
    // to 258 and "G.JPG".
    ASSERT_EQ(jpeg_read_info("G.JPG"), 1);
    EXPECT_EQ(picture_info.colours, 258);
    EXPECT_STREQ(picture_info.name, "G.JPG");
    EXPECT_EQ(messages(), "");
}

TEST_F(JpegTest, DamagedFilesEndCleanlyAndCloseTheirFile)
{
    const std::string good = make_jpeg(48, 40, 3, 80, true);
    uint32_t r = 4321;
    // More runs than DOS has handles: a file left open would show.
    for (int round = 0; round < 120; round++) {
        // The last argument runs through 1 to 5: round 7 passes 3.
        std::string f = damaged(good, r, round % 5 + 1);
        write_file("T.JPG", f);
        capture = Capture{};
        int result = jpeg_decode("T.JPG", capture_sink);
        std::string message = messages();
        // No reference is consulted here. The return value, jpeg_failed and the message must agree
        // with each other: 0 comes with the flag and a text, anything else with neither.
        EXPECT_EQ(result == 0, main_jpeg.jpeg_failed);
        EXPECT_EQ(result == 0, !message.empty());
        for (auto& row : capture.rows) {
            // Holds for failed rounds too: a row that reached the sink before the end must be
            // whole.
            ASSERT_EQ(row.size(), 48u);
        }
    }
    write_file("T.JPG", good);
    capture = Capture{};
    EXPECT_EQ(jpeg_decode("T.JPG", capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 40u);
}

TEST_F(JpegTest, BadCorpusFilesEndCleanly)
{
    REQUIRE_CORPUS();
    for (const std::filesystem::path& file : corpus_files("bad", {".jpg"})) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = host_file(file.string());
        write_file("T.JPG", bytes);
        // Every one of them is only damaged: the library warns and goes on.
        expect_decoded_like_library(bytes);
        // The header read must succeed without a word, whatever the decoding above met.
        EXPECT_EQ(jpeg_read_info("T.JPG"), 1);
        EXPECT_EQ(messages(), "");
    }
}

} // namespace
