// A stop while a library decodes a whole picture (HEIC, AVIF, an
// interlaced PNG, an animated WebP) or while the file is read for it: the
// decoding ends at once without a word, the library's decoding left to end
// out of sight; a wait that never stops gives exactly the rows of a
// decoding without one.
#include "reader_fixture.h"
#include "readers/decode_aside.h"
#include "readers/picture_reading.h"
#include "support/picture_tools.h"
#include <string>

namespace {

struct WaitingSink {
    Rows rows;
    int waits = 0;
    bool stop = false; // the first wait stops
};

int keep_row(void* context, uint8_t* row, uint16_t length)
{
    static_cast<WaitingSink*>(context)->rows.emplace_back(row, row + length);
    return 1;
}

int wait_or_stop(void* context)
{
    WaitingSink& s = *static_cast<WaitingSink*>(context);
    ++s.waits;
    return s.stop ? STOPPED_BY_USER : 1;
}

struct WholeCase {
    const char* label;
    const char* file; // on drive C:
    PicKind kind;
    std::string command, out;
};

const std::string PLASMA = "convert -seed 5 -size 60x40 plasma:fractal";

const WholeCase CASES[] = {
    {"HEIC", "W.HEI", PIC_KIND_HEIF, PLASMA + " i.png && heif-enc -q 80 i.png -o o.heic", "o.heic"},
    {"AVIF", "W.AVF", PIC_KIND_HEIF, PLASMA + " i.png && avifenc -s 10 i.png o.avif", "o.avif"},
    {"interlaced PNG", "W.PNG", PIC_KIND_PNG, PLASMA + " -interlace PNG PNG24:o.png", "o.png"},
    {"interlaced palette PNG", "P.PNG", PIC_KIND_PNG,
     PLASMA + " -colors 50 -interlace PNG PNG8:o.png", "o.png"},
    {"animated WebP", "W.WEB", PIC_KIND_WEBP,
     PLASMA + " a.png && convert -size 60x40 gradient:red-blue b.png && "
              "img2webp -lossy a.png b.png -o o.webp",
     "o.webp"},
};

class WholeDecodeStopTest : public ReaderTest {
  protected:
    void TearDown() override
    {
        hold_decodes_aside(false);
        ReaderTest::TearDown();
    }
};

TEST_F(WholeDecodeStopTest, StopEndsTheDecodingAtOnceAndTheLibraryEndsOutOfSight)
{
    REQUIRE_TOOLS("convert", "heif-enc", "avifenc", "img2webp");
    for (const WholeCase& c : CASES) {
        SCOPED_TRACE(c.label);
        std::string bytes = make_with_tools(c.command, c.out);
        ASSERT_FALSE(bytes.empty());
        write_file(c.file, bytes);

        // The library's decoding cannot begin: the stop must not wait for it.
        hold_decodes_aside(true);
        WaitingSink stopped;
        stopped.stop = true;
        EXPECT_EQ(
            decode_picture(main_reading, c.file, c.kind, RowSink{keep_row, &stopped, wait_or_stop}),
            0);
        EXPECT_EQ(main_reading.error.end, READ_STOPPED);
        EXPECT_EQ(messages(), "");
        EXPECT_EQ(stopped.waits, 1);
        EXPECT_TRUE(stopped.rows.empty());
        EXPECT_EQ(decodes_aside(), 1);
        hold_decodes_aside(false);
        finish_decodes_aside();
        EXPECT_EQ(decodes_aside(), 0);

        capture = Capture{};
        ASSERT_EQ(decode_picture(main_reading, c.file, c.kind, capture_sink), 1) << messages();
        WaitingSink waited;
        ASSERT_EQ(
            decode_picture(main_reading, c.file, c.kind, RowSink{keep_row, &waited, wait_or_stop}),
            1)
            << messages();
        EXPECT_TRUE(waited.rows == capture.rows);
    }
}

// A file too large to read in one go is read in slices, the wait asked
// between them: a stop there begins no decoding.
TEST_F(WholeDecodeStopTest, StopWhileTheFileIsReadBeginsNoDecoding)
{
    REQUIRE_TOOLS("convert");
    std::string bytes = make_with_tools(
        "convert -seed 2 -size 900x900 xc: +noise Random -interlace PNG PNG24:o.png", "o.png");
    ASSERT_GT(bytes.size(), size_t(2) << 20);
    write_file("NOISE.PNG", bytes);
    WaitingSink stopped;
    stopped.stop = true;
    EXPECT_EQ(decode_picture(main_reading, "NOISE.PNG", PIC_KIND_PNG,
                             RowSink{keep_row, &stopped, wait_or_stop}),
              0);
    EXPECT_EQ(main_reading.error.end, READ_STOPPED);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(stopped.waits, 1);
    EXPECT_EQ(decodes_aside(), 0);
}

} // namespace
