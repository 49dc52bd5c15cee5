/*
 * Decodes GIF files and compares the rows, picture_info, result and messages with what giflib
 * makes of the same file, or with the pixels that the test encoder was given. A case writes its
 * file, runs gif_decode with capture_sink, which collects rows in the shared capture, and then
 * inspects the outcome. Where rows are compared over several decodes, capture is replaced by a
 * fresh one before each. Messages are taken by reading them, so each check sees only the text
 * written since the one before.
 */
#include "reader_fixture.h"
#include "readers/gif.h"
#include "support/gif_encoder.h"
#include "support/giflib_reference.h"
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

using GifTest = ReaderTest;

constexpr uint8_t SENTINEL = 0x2A;
// A GIF colour table has at most 256 entries, so finding 999 afterwards means that the count was
// not written.
constexpr uint16_t SENTINEL_COLOURS = 999;

void fill_sentinel()
{
    memset(picture_info.palette, SENTINEL, sizeof picture_info.palette);
    picture_info.colours = SENTINEL_COLOURS;
}

// PictureInfo as the tables giflib read give it: the local table over the
// global one, levels in 6 bits, older entries kept beyond both.
void expect_info_like(const GiflibImage& ref, const char* name)
{
    EXPECT_STREQ(picture_info.name, name);
    EXPECT_EQ(picture_info.width, ref.width);
    EXPECT_EQ(picture_info.height, ref.height);
    // The count comes from the local table alone if there is one; without any table the sentinel
    // must still be there.
    const auto& last = ref.local_table.empty() ? ref.global_table : ref.local_table;
    EXPECT_EQ(picture_info.colours, last.empty() ? SENTINEL_COLOURS : last.size());
    // With 16 global and 4 local entries, 0 to 3 come from the local table, 4 to 15 from the
    // global one, and 16 to 255 keep the sentinel.
    for (size_t i = 0; i < 256; i++) {
        Rgb want{SENTINEL, SENTINEL, SENTINEL};
        if (i < ref.local_table.size()) {
            want = ref.local_table[i];
        } else if (i < ref.global_table.size()) {
            want = ref.global_table[i];
        }
        // Only levels from a table are cut from 8 to 6 bits; shifting the sentinel as well would
        // turn 42 into 10.
        if (i < std::max(ref.local_table.size(), ref.global_table.size())) {
            for (auto& c : want) {
                c >>= 2;
            }
        }
        for (int c = 0; c < 3; c++) {
            ASSERT_EQ(picture_info.palette[i][c], want[size_t(c)]) << "entry " << i;
        }
    }
}

// The size test has to come first, as std::equal with three iterators would read past the end of a
// shorter b.
bool is_prefix(const Rows& a, const Rows& b)
{
    return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

TEST_F(GifTest, CorpusPicturesDecodeAsGiflibDecodesThem)
{
    REQUIRE_CORPUS();
    if (!giflib_available()) {
        GTEST_SKIP() << "giflib is not linked";
    }
    int compared = 0;
    for (const std::filesystem::path& file : corpus_files("gif", {".gif"})) {
        SCOPED_TRACE(file.filename().string());
        GiflibImage ref = giflib_decode(file.string());
        ASSERT_TRUE(ref.opened);
        write_file("T.GIF", host_file(file.string()));
        fill_sentinel();
        capture = Capture{};
        int result = gif_decode("T.GIF", capture_sink);
        // Interlaced rows come as the file holds them, pass after pass.
        EXPECT_EQ(picture_info.layout.interlaced, ref.interlaced);
        if (ref.ok) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(messages(), "");
            EXPECT_TRUE(capture.rows == ref.rows);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages(), "Can't read GIF file\n");
            // Rows given before the failure must be right, though there may be fewer of them than
            // giflib got.
            EXPECT_TRUE(is_prefix(capture.rows, ref.rows));
        }
        expect_info_like(ref, "T.GIF");
        // Filled again so that gif_read_info has to set the palette itself and cannot pass on what
        // gif_decode left.
        fill_sentinel();
        EXPECT_EQ(gif_read_info("T.GIF"), 1);
        expect_info_like(ref, "T.GIF");
        compared++;
    }
    // Keeps an empty or much reduced corpus from passing unnoticed.
    EXPECT_GT(compared, 20);
}

// Whether the end code follows the last pixel or comes before it. giflib reports an early end as a
// failure, while gif_decode returns 1 for both.
enum class Ending { COMPLETE, EARLY_END };

struct MadeCase {
    const char* what;
    GifPicture gif;
    Ending ending;
};

// The table has 2 to 256 entries whatever the code size: code size 9 still gets 256, the most a
// GIF table can hold. The number of colours among the pixels is set apart from it.
GifPicture picture(int w, int h, int code_size, int colours, int seed)
{
    GifPicture s;
    s.width = uint16_t(w);
    s.height = uint16_t(h);
    s.min_code_size = code_size;
    s.global_table = colour_table(1 << std::max(1, std::min(code_size, 8)), seed);
    s.pixels = test_pixels(w, h, colours, seed);
    return s;
}

// Works on its own copy, so a variation can be written as a single expression.
template <typename F> GifPicture with(GifPicture s, F change)
{
    change(s);
    return s;
}

std::vector<MadeCase> made_cases()
{
    std::vector<MadeCase> cases;
    for (int cs = 2; cs <= 8; cs++) {
        cases.push_back({"code size", picture(37, 23, cs, 1 << cs, cs), Ending::COMPLETE});
    }
    cases.push_back({"few colours, code size 8", picture(40, 30, 8, 3, 1), Ending::COMPLETE});
    cases.push_back({"local table only",
                     with(picture(19, 7, 4, 16, 2),
                          [](GifPicture& s) {
                              s.local_table = s.global_table;
                              s.global_table.clear();
                          }),
                     Ending::COMPLETE});
    cases.push_back({"16 global, 4 local",
                     with(picture(16, 16, 2, 4, 3),
                          [](GifPicture& s) {
                              s.global_table = colour_table(16, 9);
                              s.local_table = colour_table(4, 77);
                          }),
                     Ending::COMPLETE});
    // At 20 pixels a row, 47 pixels are two full rows and 7 pixels of a third.
    cases.push_back({"end code mid-row",
                     with(picture(20, 10, 4, 16, 4), [](GifPicture& s) { s.end_after = 47; }),
                     Ending::EARLY_END});
    // No pixel comes before the end code, so no row is expected, yet the decoding counts as
    // successful.
    cases.push_back({"clear then end",
                     with(picture(20, 10, 4, 16, 5), [](GifPicture& s) { s.end_after = 0; }),
                     Ending::EARLY_END});
    // LZW codes stop at 12 bits, which limits the table to 4096 codes. Without a clear code at
    // that point the decoder has to go on reading 12-bit codes with the table as it stands.
    cases.push_back(
        {"full table kept without clear",
         with(picture(300, 200, 8, 256, 6), [](GifPicture& s) { s.clear_when_full = false; }),
         Ending::COMPLETE});
    cases.push_back(
        {"clear when the table is full", picture(300, 200, 8, 256, 7), Ending::COMPLETE});
    cases.push_back({"clear codes every few codes",
                     with(picture(50, 20, 3, 8, 8), [](GifPicture& s) { s.clear_every = 5; }),
                     Ending::COMPLETE});
    // The decoder has to start with a ready table instead of relying on a clear code to set it up.
    cases.push_back(
        {"no leading clear code",
         with(picture(60, 40, 5, 32, 9), [](GifPicture& s) { s.leading_clear = false; }),
         Ending::COMPLETE});
    // With code size 6 the codes start at 7 bits, so nearly all of them cross from one sub-block
    // into the next.
    cases.push_back({"one-byte sub-blocks",
                     with(picture(33, 9, 6, 64, 10), [](GifPicture& s) { s.sub_block = 1; }),
                     Ending::COMPLETE});
    // The comma, 0x2C, introduces an image. Here it stands inside a graphic control and a comment
    // extension, so a reader that searched for it instead of skipping by sub-block lengths would
    // start in the wrong place.
    cases.push_back({"extensions holding the separator byte",
                     with(picture(12, 5, 3, 8, 11),
                          [](GifPicture& s) {
                              s.extensions = std::string("\x21\xF9\x04\x01\x00\x00\x2C\x00", 8) +
                                             std::string("\x21\xFE\x03,,,\x00", 7);
                          }),
                     Ending::COMPLETE});
    cases.push_back({"one column", picture(1, 300, 2, 4, 12), Ending::COMPLETE});
    return cases;
}

TEST_F(GifTest, MadePicturesDecodeAsGiflibDecodesThem)
{
    if (!giflib_available()) {
        GTEST_SKIP() << "giflib is not linked";
    }
    for (const MadeCase& c : made_cases()) {
        SCOPED_TRACE(c.what);
        write_file("MADE.GIF", encode_gif(c.gif));
        GiflibImage ref = giflib_decode(host("MADE.GIF").string());
        fill_sentinel();
        capture = Capture{};
        ASSERT_EQ(gif_decode("MADE.GIF", capture_sink), 1);
        EXPECT_EQ(messages(), "");
        expect_info_like(ref, "MADE.GIF");
        // Both decoders must also give back the pixels that were written.
        size_t w = c.gif.width, given = c.gif.pixels.size();
        if (c.ending == Ending::EARLY_END) {
            given = size_t(c.gif.end_after);
        }
        std::vector<uint8_t> flat;
        for (auto& row : capture.rows) {
            flat.insert(flat.end(), row.begin(), row.end());
        }
        // With four iterators std::equal compares the lengths too, so missing or extra pixels fail
        // here as well.
        EXPECT_TRUE(std::equal(flat.begin(), flat.end(), c.gif.pixels.begin(),
                               c.gif.pixels.begin() + long(given)) &&
                    flat.size() == given);
        if (c.ending == Ending::COMPLETE) {
            EXPECT_TRUE(ref.ok);
            EXPECT_TRUE(capture.rows == ref.rows);
            continue;
        }
        // Early end: giflib stops in the row where the end code came; the
        // rows before match, and the short row holds what giflib had of it.
        EXPECT_FALSE(ref.ok);
        // For 47 pixels in rows of 20, giflib has 2 rows and capture has 3, the last of them 7
        // pixels long.
        size_t full = given / w;
        ASSERT_EQ(ref.rows.size(), full);
        ASSERT_EQ(capture.rows.size(), full + (given % w ? 1 : 0));
        EXPECT_TRUE(std::equal(ref.rows.begin(), ref.rows.end(), capture.rows.begin()));
        if (given % w) {
            const auto& shorter = capture.rows.back();
            EXPECT_EQ(shorter.size(), given % w);
            // Only the pixels before the end code are compared; whatever follows them in giflib's
            // unfinished row does not matter.
            EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), ref.failed_row.begin()));
        }
    }
}

TEST_F(GifTest, CodeSizeNineDecodes)
{
    // Code size 9 is beyond what 8-bit pixels need, so its codes start at 10 bits. The result is
    // checked against the written pixels alone, without giflib.
    GifPicture s = picture(30, 20, 9, 256, 13);
    write_file("NINE.GIF", encode_gif(s));
    ASSERT_EQ(gif_decode("NINE.GIF", capture_sink), 1);
    std::vector<uint8_t> flat;
    for (auto& row : capture.rows) {
        flat.insert(flat.end(), row.begin(), row.end());
    }
    EXPECT_EQ(flat, s.pixels);
    EXPECT_EQ(picture_info.colours, 256);
}

struct FailCase {
    const char* what;
    std::string file;
    // Also expected from gif_read_info where info_result is 0; where it is 1 that call must stay
    // silent.
    const char* message; // for gif_decode
    int info_result;     // of gif_read_info
};

std::string gif_with_code_size(int code_size)
{
    std::string f = encode_gif(picture(4, 4, 2, 4, 1));
    // Byte 35 is the code size: 13 bytes of header and screen descriptor, 4 colours of 3 bytes,
    // and 10 bytes of image descriptor with its separator.
    f[13 + 12 + 10] = char(code_size); // header, 4-entry table, descriptor
    return f;
}

std::string gif_with_empty_sub_block()
{
    // The data of one sub-block split in two with an empty one between.
    GifPicture s = picture(40, 40, 4, 16, 2);
    std::string f = encode_gif(s);
    // Offset 72, the length byte of the first sub-block: 16 colours take 48 bytes, and the code
    // size takes one.
    size_t data = 13 + 48 + 10 + 1;
    std::string out = f.substr(0, data);
    out += char(10) + f.substr(data + 1, 10);
    out += char(0);
    uint8_t first = uint8_t(f[data]);
    // The rest keeps its bytes under a reduced length: a sub-block of 255 becomes 10, 0 and 245.
    // No data is lost, but the zero length reads as the end of the data before the end code has
    // come.
    out += char(first - 10) + f.substr(data + 11);
    return out;
}

TEST_F(GifTest, RefusedFilesGiveTheirMessage)
{
    std::string ok = encode_gif(picture(8, 8, 3, 8, 1));
    // The 8 colours take 24 bytes, so the image descriptor starts at 13 + 24 and the code size
    // follows 10 bytes later. Faults from the code size onwards leave gif_read_info at 1, because
    // it needs only the tables and the descriptor.
    const FailCase cases[] = {
        {"not GIF", "GIX" + ok.substr(3), "Not a GIF file:T.GIF\n", 0},
        {"two bytes", "GI", "Not a GIF file:T.GIF\n", 0},
        {"no image", ok.substr(0, 13 + 24) + ";", "Not a GIF file:T.GIF\n", 0},
        {"cut in the colour table", ok.substr(0, 20), "Can't read GIF file\n", 0},
        {"cut in the image descriptor", ok.substr(0, 13 + 24 + 5), "Can't read GIF file\n", 0},
        {"code size 1", gif_with_code_size(1), "Can't read GIF file\n", 1},
        {"code size 10", gif_with_code_size(10), "Can't read GIF file\n", 1},
        {"no code size", ok.substr(0, 13 + 24 + 10), "Can't read GIF file\n", 1},
        {"empty sub-block before the end", gif_with_empty_sub_block(), "Can't read GIF file\n", 1},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("T.GIF", c.file);
        EXPECT_EQ(gif_decode("T.GIF", capture_sink), 0);
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(gif_read_info("T.GIF"), c.info_result);
        EXPECT_EQ(messages(), c.info_result ? "" : c.message);
    }
    EXPECT_EQ(gif_read_info("NOPE.GIF"), 0);
    EXPECT_EQ(messages(), "Cannot open GIF NOPE.GIF\n");
}

TEST_F(GifTest, FileCutInsideTheImageData)
{
    GifPicture s = picture(64, 64, 8, 256, 3);
    std::string f = encode_gif(s);
    size_t data = 13 + 768 + 10 + 1;
    // Cut right after the code size, inside the first sub-block, at a
    // sub-block boundary, and in the last sub-block.
    for (size_t cut : {data, data + 100, data + 256, f.size() - 20}) {
        SCOPED_TRACE(cut);
        write_file("CUT.GIF", f.substr(0, cut));
        capture = Capture{};
        EXPECT_EQ(gif_decode("CUT.GIF", capture_sink), 0);
        EXPECT_EQ(messages(), "Can't read GIF file\n");
        EXPECT_LT(capture.rows.size(), 64u);
        if (giflib_available()) {
            EXPECT_TRUE(is_prefix(capture.rows, giflib_decode(host("CUT.GIF").string()).rows));
        }
    }
    // Without the block terminator and trailer the end code was still read.
    write_file("CUT.GIF", f.substr(0, f.size() - 2));
    capture = Capture{};
    // The end code settles success, so the missing bytes after it are not an error.
    EXPECT_EQ(gif_decode("CUT.GIF", capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 64u);
}

TEST_F(GifTest, SinkStopsTheDecoding)
{
    write_file("T.GIF", encode_gif(picture(10, 10, 4, 16, 5)));
    capture.stop_after = 3;
    capture.stop_code = STOPPED_BY_USER;
    // A stop by the user returns 0 without a message; another stop code, as below, returns 0 with
    // the read error.
    EXPECT_EQ(gif_decode("T.GIF", capture_sink), 0);
    EXPECT_EQ(capture.rows.size(), 3u);
    EXPECT_EQ(messages(), "");

    capture = Capture{};
    capture.stop_after = 2;
    capture.stop_code = -5;
    EXPECT_EQ(gif_decode("T.GIF", capture_sink), 0);
    EXPECT_EQ(capture.rows.size(), 2u);
    EXPECT_EQ(messages(), "Can't read GIF file\n");
}

TEST_F(GifTest, ImageWithoutColumnsDeliversNothing)
{
    // With zero columns there is no row to fill, yet the call succeeds and the height of 5 is
    // still recorded.
    GifPicture s = picture(0, 5, 2, 4, 1);
    write_file("T.GIF", encode_gif(s));
    EXPECT_EQ(gif_decode("T.GIF", capture_sink), 1);
    EXPECT_TRUE(capture.rows.empty());
    EXPECT_EQ(picture_info.width, 0);
    EXPECT_EQ(picture_info.height, 5);
}

TEST_F(GifTest, DamagedImageDataEndsCleanlyAndClosesTheFile)
{
    GifPicture s = picture(64, 48, 8, 256, 14);
    const std::string good = encode_gif(s);
    // The code size byte, right after the header, the 256 colours and the image descriptor.
    const size_t data = 13 + 768 + 10;
    uint32_t r = 12345;
    for (int round = 0; round < 300; round++) {
        std::string f = damaged(good, r, round % 4 + 1, data);
        write_file("T.GIF", f);
        capture = Capture{};
        // The result is left open, since damaged data may still decode. What has to hold is that
        // the call returns and no row is longer than the 64 columns.
        gif_decode("T.GIF", capture_sink);
        // Takes this round's messages so that they do not pile up for later ones.
        messages();
        for (auto& row : capture.rows) {
            ASSERT_LE(row.size(), 64u);
        }
    }
    // More runs than DOS has handles: a file left open would show here.
    write_file("T.GIF", good);
    capture = Capture{};
    EXPECT_EQ(gif_decode("T.GIF", capture_sink), 1);
    EXPECT_EQ(capture.rows.size(), 48u);
}

TEST_F(GifTest, BadCorpusFilesEndCleanly)
{
    REQUIRE_CORPUS();
    for (const std::filesystem::path& file : corpus_files("bad", {".gif"})) {
        SCOPED_TRACE(file.filename().string());
        write_file("BAD.GIF", host_file(file.string()));
        capture = Capture{};
        int info = gif_read_info("BAD.GIF");
        int decoded = gif_decode("BAD.GIF", capture_sink);
        messages();
        // A file whose information cannot be read must not decode either; the reverse may happen,
        // as the image data is read only when decoding.
        if (!info) {
            EXPECT_EQ(decoded, 0);
        }
        for (auto& row : capture.rows) {
            EXPECT_LE(row.size(), picture_info.width);
        }
    }
}

} // namespace
