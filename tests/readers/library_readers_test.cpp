// The PNG, WebP and HEIF readers against their libraries decoding the same
// bytes from memory: pictures made by the standard tools at test time.
#include "host/headless.h"
#include "platform/dos.h"
#include "reader_fixture.h"
#include "readers/picture_reading.h"
#include "support/library_reference.h"
#include "support/picture_tools.h"
#include "textui/dos_handlers.h"
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The three readers behind one face, each call with its own state.
struct Reader {
    const char* kind;
    const char* file; // the name on drive C:
    int (*read_info)(const char* name);
    int (*decode)(const char* name, RowForm form, RowSink sink);
    RgbaPicture (*reference)(const std::string& bytes);
};

template <int (*Info)(PictureReading&, const char*)> int info_of(const char* name)
{
    return Info(main_reading, name);
}

template <int (*Decode)(PictureReading&, const char*, RowForm, RowSink)>
int decode_of(const char* name, RowForm form, RowSink sink)
{
    return Decode(main_reading, name, form, sink);
}

const Reader PNG{"PNG", "T.PNG", info_of<png_read_info>, decode_of<png_decode>, png_reference};
const Reader WEBP{"WebP", "T.WEB", info_of<webp_read_info>, decode_of<webp_decode>, webp_reference};
const Reader HEIF{"HEIF", "T.HEI", info_of<heif_read_info>, decode_of<heif_decode>, heif_reference};

// RGB rows, three bytes a pixel.
Rows rgb_rows;
int rgb_sink(uint8_t* row, uint16_t length)
{
    rgb_rows.emplace_back(row, row + 3 * size_t(length));
    return 1;
}

class LibraryReaderTest : public ReaderTest {
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        rgb_rows.clear();
    }

    // A file the tools make, written to the reader's name on drive C:.
    std::string made(const Reader& reader, const std::string& command, const std::string& out)
    {
        std::string bytes = make_with_tools(command, out);
        EXPECT_FALSE(bytes.empty()) << command;
        write_file(reader.file, bytes);
        return bytes;
    }
};

// A palette picture's palette laid over black, in 6-bit levels.
void expect_palette(const RgbaPicture& ref)
{
    ASSERT_EQ(picture_info.colours, ref.palette.size());
    IndexedPicture want = indexed_reference(ref); // entries past the palette black
    for (size_t i = 0; i < 256; i++) {
        for (int c = 0; c < 3; c++) {
            ASSERT_EQ(picture_info.palette[i][c], want.palette[i][c]) << "entry " << i;
        }
    }
}

// A palette picture's indexes name the colour of the library's pixel.
void expect_palette_rows(const RgbaPicture& ref)
{
    expect_palette(ref);
    Rows rgb = laid_over_black(ref, 3);
    for (int y = 0; y < ref.height; y++) {
        for (int x = 0; x < ref.width; x++) {
            uint8_t index = capture.rows[size_t(y)][size_t(x)];
            ASSERT_LT(index, ref.palette.size());
            for (int c = 0; c < 3; c++) {
                ASSERT_EQ(picture_info.palette[index][c], rgb[size_t(y)][size_t(x) * 3 + c] >> 2)
                    << x << "," << y;
            }
        }
    }
}

// Any other picture: the quantizer's map and its rows from the library's.
void expect_quantized_rows(const RgbaPicture& ref)
{
    IndexedPicture want = indexed_reference(ref);
    EXPECT_EQ(picture_info.colours, 0);
    for (int i = 0; i < want.colours; i++) {
        for (int c = 0; c < 3; c++) {
            ASSERT_EQ(picture_info.palette[i][c], want.palette[i][c]) << "entry " << i;
        }
    }
    EXPECT_TRUE(capture.rows == want.rows);
}

// Header, index rows and RGB rows of the file as the library gives them.
void expect_read_like_library(const Reader& reader, const std::string& bytes)
{
    RgbaPicture ref = reader.reference(bytes);
    ASSERT_TRUE(ref.ok);
    picture_info.colours = 999;
    ASSERT_EQ(reader.read_info(reader.file), 1) << headless_take_stdout();
    EXPECT_STREQ(picture_info.name, reader.file);
    EXPECT_EQ(picture_info.width, ref.width);
    EXPECT_EQ(picture_info.height, ref.height);
    uint16_t colours = ref.palette.empty() ? ref.grey ? 258 : 257 : ref.palette.size();
    EXPECT_EQ(picture_info.colours, colours);
    if (!ref.palette.empty()) {
        memset(picture_info.palette, 0x2A, sizeof picture_info.palette);
        ASSERT_EQ(reader.read_info(reader.file), 1);
        expect_palette(ref); // the header read gives it, as a GIF's does
    }

    capture = Capture{};
    ASSERT_EQ(reader.decode(reader.file, ROWS_INDEXES, capture_sink), 1) << headless_take_stdout();
    ASSERT_EQ(capture.rows.size(), size_t(ref.height));
    for (auto& row : capture.rows) {
        ASSERT_EQ(row.size(), size_t(ref.width));
    }
    if (ref.palette.empty()) {
        expect_quantized_rows(ref);
    } else {
        expect_palette_rows(ref);
    }

    rgb_rows.clear();
    ASSERT_EQ(reader.decode(reader.file, ROWS_RGB, rgb_sink), 1) << headless_take_stdout();
    EXPECT_TRUE(rgb_rows == laid_over_black(ref, 3));
    EXPECT_EQ(headless_take_stdout(), "");
}

struct Made {
    const char* what;
    const Reader& reader;
    std::string command; // makes the file `out` in a directory of its own
    std::string out;
};

// Plasma of a fixed seed, with a see-through band from left to right.
const std::string PLASMA = "convert -seed 7 -size 41x30 plasma:fractal";
const std::string FADING = PLASMA + " -alpha set -channel A -fx 'i/w' +channel";

TEST_F(LibraryReaderTest, PicturesReadAsTheirLibraryDecodesThem)
{
    REQUIRE_TOOLS("convert", "cwebp", "img2webp", "webpmux", "heif-enc", "avifenc");
    const Made cases[] = {
        {"palette PNG", PNG, PLASMA + " -colors 200 PNG8:o.png", "o.png"},
        {"2-bit palette PNG, odd width", PNG,
         PLASMA + " -colors 4 -define png:bit-depth=2 PNG8:o.png", "o.png"},
        {"palette PNG with a transparent entry", PNG,
         PLASMA + " -colors 8 -fill red -draw 'rectangle 5,5 15,15' -transparent red PNG8:o.png",
         "o.png"},
        {"interlaced palette PNG", PNG, PLASMA + " -colors 16 -interlace PNG PNG8:o.png", "o.png"},
        {"grey PNG", PNG, PLASMA + " -colorspace Gray -define png:color-type=0 -depth 8 o.png",
         "o.png"},
        {"4-bit grey PNG", PNG,
         PLASMA + " -colorspace Gray -define png:color-type=0 -define png:bit-depth=4 o.png",
         "o.png"},
        {"16-bit grey PNG with alpha", PNG,
         FADING + " -colorspace Gray -define png:color-type=4 -depth 16 o.png", "o.png"},
        {"RGBA PNG", PNG, FADING + " PNG32:o.png", "o.png"},
        {"RGB PNG", PNG, PLASMA + " PNG24:o.png", "o.png"},
        {"RGB PNG with a transparent colour", PNG,
         PLASMA + " -fill red -draw 'rectangle 5,5 15,15' -transparent red -depth 8 "
                  "-define png:color-type=2 -define png:bit-depth=8 o.png",
         "o.png"},
        {"16-bit RGB PNG", PNG, PLASMA + " -depth 16 PNG48:o.png", "o.png"},
        {"16-bit RGBA PNG", PNG, FADING + " -depth 16 PNG64:o.png", "o.png"},
        {"interlaced RGB PNG", PNG, PLASMA + " -interlace PNG PNG24:o.png", "o.png"},
        {"lossy WebP", WEBP, PLASMA + " i.png && cwebp -q 80 i.png -o o.webp", "o.webp"},
        {"lossy WebP with alpha", WEBP, FADING + " PNG32:i.png && cwebp -q 80 i.png -o o.webp",
         "o.webp"},
        {"lossless WebP with alpha", WEBP,
         FADING + " PNG32:i.png && cwebp -lossless i.png -o o.webp", "o.webp"},
        {"animated WebP", WEBP,
         PLASMA + " a.png && convert -size 41x30 gradient:red-blue b.png && "
                  "img2webp -lossy a.png b.png -o o.webp",
         "o.webp"},
        {"animated WebP, first frame smaller than the canvas", WEBP,
         PLASMA + " -crop 20x10+0+0 a.png && cwebp -q 90 a.png -o a.webp && " + PLASMA +
             " b.png && cwebp -lossless b.png -o b.webp && "
             "webpmux -frame a.webp +100+6+4+0-b -frame b.webp +100 -o o.webp",
         "o.webp"},
        {"HEIC", HEIF, PLASMA + " i.png && heif-enc -q 80 i.png -o o.heic", "o.heic"},
        {"HEIC with alpha", HEIF, FADING + " PNG32:i.png && heif-enc -q 80 i.png -o o.heic",
         "o.heic"},
        {"AVIF", HEIF, PLASMA + " i.png && avifenc -s 10 i.png o.avif", "o.avif"},
        {"10-bit AVIF with alpha", HEIF,
         FADING + " PNG32:i.png && avifenc -s 10 -d 10 i.png o.avif", "o.avif"},
    };
    for (const Made& c : cases) {
        SCOPED_TRACE(c.what);
        expect_read_like_library(c.reader, made(c.reader, c.command, c.out));
    }
}

// HEVC is decoded by the reader's own libavcodec decoder: its pixels are
// those of libheif with libde265, in a process of its own (heif-convert).
TEST_F(LibraryReaderTest, HevcPicturesComeOutAsLibde265DecodesThem)
{
    REQUIRE_TOOLS("convert", "heif-enc", "heif-convert");
    const Made cases[] = {
        {"4:2:0, odd sizes", HEIF, PLASMA + " i.png && heif-enc -q 80 i.png -o o.heic", "o.heic"},
        {"4:4:4", HEIF, PLASMA + " i.png && heif-enc -q 90 -p chroma=444 i.png -o o.heic",
         "o.heic"},
        {"with alpha", HEIF, FADING + " PNG32:i.png && heif-enc -q 60 i.png -o o.heic", "o.heic"},
        {"a larger picture, lossless", HEIF,
         "convert -seed 3 -size 300x200 plasma:fractal i.png && heif-enc -L i.png -o o.heic",
         "o.heic"},
    };
    for (const Made& c : cases) {
        SCOPED_TRACE(c.what);
        made(c.reader, c.command, c.out);
        std::string png = make_with_tools("heif-convert -d libde265 '" + host(HEIF.file).string() +
                                              "' o.png > /dev/null",
                                          "o.png");
        RgbaPicture ref = png_reference(png);
        ASSERT_TRUE(ref.ok);
        rgb_rows.clear();
        ASSERT_EQ(HEIF.decode(HEIF.file, ROWS_RGB, rgb_sink), 1) << headless_take_stdout();
        EXPECT_TRUE(rgb_rows == laid_over_black(ref, 3));
    }
}

// Which of the four quadrant colours a pixel of RGB rows is nearest to.
char quadrant_colour(const Rows& rows, int x, int y)
{
    const uint8_t* p = &rows[size_t(y)][size_t(x) * 3];
    bool r = p[0] > 128, g = p[1] > 128, b = p[2] > 128;
    return r && g && b ? 'W' : r ? 'R' : g ? 'G' : b ? '?' : 'K';
}

// The colours at the middles of the quadrants: top left, top right, bottom
// left, bottom right.
std::string corners(const Rows& rows, int width, int height)
{
    std::string s;
    for (int y : {height / 4, height * 3 / 4}) {
        for (int x : {width / 4, width * 3 / 4}) {
            s += quadrant_colour(rows, x, y);
        }
    }
    return s;
}

// A stored picture of black (K), red, green and white (W) quadrants,
// 32 x 16, comes up turned and mirrored as its file says.
TEST_F(LibraryReaderTest, TurnedPicturesComeUpAsTheirFileSays)
{
    REQUIRE_TOOLS("convert", "avifenc");
    const std::string quadrants =
        "convert -size 16x8 xc:black xc:red +append \\( -size 16x8 xc:lime xc:white +append "
        "\\) -append q.png && ";
    std::vector<uint8_t> stored;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 32; x++) {
            for (int c = 0; c < 3; c++) {
                stored.push_back(
                    (x >= 16 && c == 0) || (y >= 8 && c == 1) || (x >= 16 && y >= 8) ? 255 : 0);
            }
        }
    }
    struct Turned {
        const char* what;
        std::string bytes;
        int width, height;
        const char* corners;
    };
    const Turned cases[] = {
        {"AVIF as stored", make_with_tools(quadrants + "avifenc -s 10 q.png o.avif", "o.avif"), 32,
         16, "KRGW"},
        {"AVIF turned a quarter anticlockwise",
         make_with_tools(quadrants + "avifenc -s 10 --irot 1 q.png o.avif", "o.avif"), 16, 32,
         "RWKG"},
        {"AVIF mirrored left to right",
         make_with_tools(quadrants + "avifenc -s 10 --imir 1 q.png o.avif", "o.avif"), 32, 16,
         "RKWG"},
        {"AVIF mirrored top to bottom",
         make_with_tools(quadrants + "avifenc -s 10 --imir 0 q.png o.avif", "o.avif"), 32, 16,
         "GWKR"},
        {"HEIC turned a quarter clockwise", heic_with_orientation(32, 16, stored, 6), 16, 32,
         "GKWR"},
        {"HEIC turned half way", heic_with_orientation(32, 16, stored, 3), 32, 16, "WGRK"},
        {"HEIC mirrored", heic_with_orientation(32, 16, stored, 2), 32, 16, "RKWG"},
        {"HEIC turned and mirrored", heic_with_orientation(32, 16, stored, 5), 16, 32, "KGRW"},
    };
    for (const Turned& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        write_file(HEIF.file, c.bytes);
        ASSERT_EQ(HEIF.read_info(HEIF.file), 1) << headless_take_stdout();
        EXPECT_EQ(picture_info.width, c.width);
        EXPECT_EQ(picture_info.height, c.height);
        rgb_rows.clear();
        ASSERT_EQ(HEIF.decode(HEIF.file, ROWS_RGB, rgb_sink), 1) << headless_take_stdout();
        ASSERT_EQ(rgb_rows.size(), size_t(c.height));
        EXPECT_EQ(corners(rgb_rows, c.width, c.height), c.corners);
    }
}

// Pictures of every reader's kinds, for the tests of what goes wrong.
struct Sample {
    const char* what;
    const Reader& reader;
    std::string command;
    std::string out;
};

const Sample SAMPLES[] = {
    {"palette PNG", PNG, PLASMA + " -colors 60 PNG8:o.png", "o.png"},
    {"interlaced RGBA PNG", PNG, FADING + " -interlace PNG PNG32:o.png", "o.png"},
    {"lossless WebP", WEBP, FADING + " PNG32:i.png && cwebp -lossless i.png -o o.webp", "o.webp"},
    {"HEIC", HEIF, PLASMA + " i.png && heif-enc i.png -o o.heic", "o.heic"},
};

#define REQUIRE_SAMPLE_TOOLS() REQUIRE_TOOLS("convert", "cwebp", "heif-enc")

const std::string JUNK = "GIF89a" + std::string(100, '*');

// The lowest free DOS handle: it moves up when a reading left one open.
uint16_t free_handle()
{
    uint16_t handle = 0;
    EXPECT_EQ(dos_open("C:\\PROBE", DOS_OPEN_READ, &handle), DOS_OK);
    dos_close(handle);
    return handle;
}

std::string message_of(const Reader& reader, const char* detail)
{
    return std::string("Can't read ") + reader.kind + " file " + reader.file + detail + "\n";
}

TEST_F(LibraryReaderTest, RefusedFilesNameTheFileAndGiveZero)
{
    REQUIRE_SAMPLE_TOOLS();
    struct Refused {
        const char* what;
        const Reader& reader;
        std::string bytes;
        bool cut;            // the sample cut in half instead
        int info;            // what the header read gives
        const char* message; // of the decoding, and of the header read when it gives 0
    };
    const Refused cases[] = {
        {"not a PNG", PNG, JUNK, false, 0, ": invalid signature"},
        {"PNG cut short", PNG, "", true, 1, ": end of stream"},
        {"empty PNG", PNG, "", false, 0, ": end of stream"},
        {"not a WebP", WEBP, JUNK, false, 0, ": bitstream error"},
        {"WebP cut short", WEBP, "", true, 1, ": the file ends too soon"},
        {"empty WebP", WEBP, "", false, 0, ": the file ends too soon"},
        {"not a HEIF", HEIF, JUNK, false, 0, ": Invalid input: No 'ftyp' box"},
        {"HEIF cut short", HEIF, "", true, 0,
         ": Invalid input: Unexpected end of file: Extent in"}, // the library's text, cut
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.bytes;
        for (const Sample& s : SAMPLES) {
            if (c.cut && &s.reader == &c.reader) {
                bytes = make_with_tools(s.command, s.out);
            }
        }
        bytes.resize(c.cut ? bytes.size() / 2 : bytes.size());
        write_file(c.reader.file, bytes);
        std::string message = message_of(c.reader, c.message);
        EXPECT_EQ(c.reader.read_info(c.reader.file), c.info);
        EXPECT_EQ(headless_take_stdout(), c.info ? "" : message);
        capture = Capture{};
        EXPECT_EQ(c.reader.decode(c.reader.file, ROWS_INDEXES, capture_sink), 0);
        EXPECT_EQ(headless_take_stdout(), message);
        EXPECT_TRUE(capture.rows.empty());
    }
    for (const Reader* reader : {&PNG, &WEBP, &HEIF}) {
        std::string message = std::string("Cannot open ") + reader->kind + " NOPE\n";
        EXPECT_EQ(reader->read_info("NOPE"), 0);
        EXPECT_EQ(reader->decode("NOPE", ROWS_RGB, capture_sink), 0);
        EXPECT_EQ(headless_take_stdout(), message + message);
    }
}

// Damage anywhere: either the whole picture or a message and 0, every row
// whole, and the file closed whichever way it ends.
TEST_F(LibraryReaderTest, DamagedFilesEndCleanly)
{
    REQUIRE_SAMPLE_TOOLS();
    write_file("PROBE", "x");
    uint16_t handle = free_handle();
    uint32_t r = 1234;
    for (const Sample& s : SAMPLES) {
        SCOPED_TRACE(s.what);
        const std::string good = made(s.reader, s.command, s.out);
        RgbaPicture ref = s.reader.reference(good);
        for (int round = 0; round < 40; round++) {
            std::string bytes = damaged(good, r, round % 4 + 1);
            write_file(s.reader.file, bytes);
            capture = Capture{};
            int result = s.reader.decode(s.reader.file, ROWS_INDEXES, capture_sink);
            std::string message = headless_take_stdout();
            EXPECT_EQ(result == 0, !message.empty()) << message;
            EXPECT_LE(capture.rows.size(), picture_info.height);
            if (result) {
                EXPECT_EQ(capture.rows.size(), picture_info.height);
            }
            for (auto& row : capture.rows) {
                ASSERT_EQ(row.size(), picture_info.width);
            }
        }
        write_file(s.reader.file, good);
        capture = Capture{};
        EXPECT_EQ(s.reader.decode(s.reader.file, ROWS_INDEXES, capture_sink), 1);
        EXPECT_EQ(capture.rows.size(), size_t(ref.height));
    }
    EXPECT_EQ(free_handle(), handle);
}

uint32_t crc32_of(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; k++) {
            crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
        }
    }
    return ~crc;
}

std::string big_endian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string little_endian(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string png_chunk(const std::string& type, const std::string& data)
{
    return big_endian(uint32_t(data.size())) + type + data + big_endian(crc32_of(type + data));
}

// A PNG of 8-bit samples with nothing after its header but its end.
std::string png_header(uint32_t width, uint32_t height, int colour_type, bool interlaced)
{
    std::string ihdr = big_endian(width) + big_endian(height) +
                       std::string{8, char(colour_type), 0, 0, char(interlaced)};
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", ihdr) + png_chunk("IEND", "");
}

// A lossless WebP header stating its size, and a few bytes of data.
std::string vp8l_header(uint32_t width, uint32_t height)
{
    std::string data = "\x2f" + little_endian((width - 1) | (height - 1) << 14) + std::string(8, 0);
    std::string chunk = "VP8L" + little_endian(uint32_t(data.size())) + data;
    return "RIFF" + little_endian(uint32_t(4 + chunk.size())) + "WEBP" + chunk;
}

// The chunks of a PNG after its signature: type and data each.
std::vector<std::pair<std::string, std::string>> png_chunks(const std::string& png)
{
    std::vector<std::pair<std::string, std::string>> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                          uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
        at += 12 + size_t(length);
    }
    return chunks;
}

// An animated PNG of two pictures of the same size and layout: the first is
// its default image (IDAT) and first frame, the second comes in fdAT.
std::string animated_png(const std::string& first, const std::string& second, int width, int height)
{
    auto frame_control = [&](uint32_t sequence) {
        return png_chunk("fcTL", big_endian(sequence) + big_endian(uint32_t(width)) +
                                     big_endian(uint32_t(height)) + big_endian(0) + big_endian(0) +
                                     std::string{0, 1, 0, 10, 0, 0});
    };
    std::string out = first.substr(0, 8);
    bool animated = false;
    for (auto& [type, data] : png_chunks(first)) {
        if (type == "IDAT" && !animated) {
            out += png_chunk("acTL", big_endian(2) + big_endian(0)) + frame_control(0);
            animated = true;
        }
        if (type == "IEND") {
            out += frame_control(1);
            uint32_t sequence = 2;
            for (auto& [other_type, other_data] : png_chunks(second)) {
                if (other_type == "IDAT") {
                    out += png_chunk("fdAT", big_endian(sequence++) + other_data);
                }
            }
        }
        out += png_chunk(type, data);
    }
    return out;
}

// libspng knows no animation chunks: it reads the default image, which is
// the first frame.
TEST_F(LibraryReaderTest, AnAnimatedPngGivesItsFirstFrame)
{
    REQUIRE_TOOLS("convert");
    std::string first = make_with_tools(PLASMA + " PNG24:o.png", "o.png");
    std::string second =
        make_with_tools("convert -size 41x30 gradient:red-blue PNG24:o.png", "o.png");
    std::string animated = animated_png(first, second, 41, 30);
    write_file(PNG.file, animated);
    expect_read_like_library(PNG, animated);
    RgbaPicture ref = png_reference(first);
    EXPECT_TRUE(rgb_rows == laid_over_black(ref, 3));
}

// The header states a size: held whole only within the ceiling, and never
// beyond what PictureInfo holds.
TEST_F(LibraryReaderTest, StatedSizesAreCheckedBeforeMemoryIsTaken)
{
    REQUIRE_TOOLS("convert", "heif-enc", "avifenc");
    std::string heic = make_with_tools(
        "convert -size 64x64 plasma:fractal i.png && heif-enc i.png -o o.heic", "o.heic");
    size_t ispe = heic.find("ispe");
    ASSERT_NE(ispe, std::string::npos);
    heic.replace(ispe + 8, 8, std::string("\0\0\x3e\x80\0\0\x3e\x80", 8)); // 16000 x 16000
    // heif-enc writes a one-tile grid, its canvas in idat: one that states
    // 27238 x 26889 for a picture of 41 x 30.
    std::string grid = make_with_tools(PLASMA + " i.png && heif-enc i.png -o o.heic", "o.heic");
    size_t idat = grid.find("idat");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_EQ(grid.substr(idat + 8, 4), std::string("\0\x29\0\x1e", 4)); // 41 x 30
    grid.replace(idat + 8, 4, "\x6a\x66\x69\x09");
    // A sound grid of 64 x 64 tiles (of the smallest size AVIF allows): more
    // parts than the reader looks through.
    std::string tiles = make_with_tools("convert -size 4096x4096 xc:gray50 i.png && "
                                        "avifenc -s 10 --grid 64x64 i.png o.avif",
                                        "o.avif");
    struct Stated {
        const char* what;
        const Reader& reader;
        std::string bytes;
        int width, height;   // 0: the header read refuses it
        const char* message; // of the decoding
    };
    const Stated cases[] = {
        {"PNG wider than a record holds", PNG, png_header(70000, 1, 2, false), 0, 0,
         "Picture too big: T.PNG\n"},
        {"interlaced PNG of 65535 x 65535", PNG, png_header(65535, 65535, 6, true), 65535, 65535,
         "Picture too big: T.PNG\n"},
        // Its rows are decoded one at a time: no whole picture is held.
        {"PNG of 65535 x 65535", PNG, png_header(65535, 65535, 6, false), 65535, 65535,
         "Can't read PNG file T.PNG: invalid chunk position\n"},
        {"WebP of 16383 x 16383", WEBP, vp8l_header(16383, 16383), 16383, 16383,
         "Picture too big: T.WEB\n"},
        {"HEIC of 16000 x 16000", HEIF, heic, 16000, 16000, "Picture too big: T.HEI\n"},
        {"HEIC whose grid is far larger than its picture", HEIF, grid, 41, 30,
         "Picture too big: T.HEI\n"},
        {"AVIF of 4096 tiles", HEIF, tiles, 4096, 4096, "Picture too big: T.HEI\n"},
    };
    for (const Stated& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.reader.file, c.bytes);
        EXPECT_EQ(c.reader.read_info(c.reader.file), c.width ? 1 : 0);
        EXPECT_EQ(headless_take_stdout(), c.width ? "" : c.message);
        if (c.width) {
            EXPECT_EQ(picture_info.width, c.width);
            EXPECT_EQ(picture_info.height, c.height);
        }
        EXPECT_EQ(c.reader.decode(c.reader.file, ROWS_INDEXES, capture_sink), 0);
        EXPECT_EQ(headless_take_stdout(), c.message);
    }
}

TEST_F(LibraryReaderTest, TheSinkStopsTheDecodingAtOnce)
{
    REQUIRE_SAMPLE_TOOLS();
    for (const Sample& s : SAMPLES) {
        SCOPED_TRACE(s.what);
        made(s.reader, s.command, s.out);
        capture = Capture{};
        capture.stop_after = 5;
        capture.stop_code = STOPPED_BY_USER;
        EXPECT_EQ(s.reader.decode(s.reader.file, ROWS_INDEXES, capture_sink), 0);
        EXPECT_EQ(capture.rows.size(), 5u);
        EXPECT_EQ(headless_take_stdout(), "");

        capture = Capture{};
        capture.stop_after = 1;
        capture.stop_code = -1;
        EXPECT_EQ(s.reader.decode(s.reader.file, ROWS_RGB, capture_sink), 0);
        EXPECT_EQ(capture.rows.size(), 1u);
        EXPECT_EQ(headless_take_stdout(), message_of(s.reader, ""));

        capture = Capture{};
        EXPECT_EQ(s.reader.decode(s.reader.file, ROWS_INDEXES, capture_sink), 1);
        EXPECT_EQ(capture.rows.size(), 30u);
    }
}

// The first extent of an AVIF's one item made empty: libavif writes iloc
// version 0 with 4-byte offsets and lengths and no base offset.
std::string without_picture_data(std::string avif)
{
    size_t iloc = avif.find("iloc");
    if (iloc == std::string::npos || avif[iloc + 8] != 0x44 || avif[iloc + 9] != 0) {
        return "";
    }
    // version and flags, sizes, item count, then the item: id, data
    // reference, extent count, its offset and its length.
    size_t length = iloc + 4 + 4 + 2 + 2 + 2 + 2 + 2 + 4;
    avif.replace(length, 4, std::string(4, '\0'));
    return avif;
}

// The data of an AVIF's one item, every byte pair an OBU of a type AV1
// does not know and of no length: dav1d takes it all and gives no picture.
std::string with_unknown_obus(std::string avif)
{
    size_t iloc = avif.find("iloc");
    if (iloc == std::string::npos || avif[iloc + 8] != 0x44 || avif[iloc + 9] != 0) {
        return "";
    }
    auto field = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; i++) {
            v = v << 8 | uint8_t(avif[at + i]);
        }
        return v;
    };
    size_t offset = field(iloc + 18), length = field(iloc + 22);
    if (offset + length > avif.size()) {
        return "";
    }
    for (size_t i = 0; i + 1 < length; i += 2) {
        avif[offset + i] = 0x4A; // type 9, with a size
        avif[offset + i + 1] = 0;
    }
    return avif;
}

// An AV1 picture of no data is refused before it reaches the decoder, and
// the reading ends as for any damage.
TEST_F(LibraryReaderTest, AnAv1PictureWithoutDataIsRefusedBeforeItsDecoder)
{
    REQUIRE_TOOLS("convert", "avifenc");
    std::string bytes = without_picture_data(
        make_with_tools(PLASMA + " i.png && avifenc -s 10 i.png o.avif", "o.avif"));
    ASSERT_FALSE(bytes.empty());
    write_file(HEIF.file, bytes);
    EXPECT_EQ(HEIF.read_info(HEIF.file), 1);
    EXPECT_EQ(headless_take_stdout(), "");
    capture = Capture{};
    EXPECT_EQ(HEIF.decode(HEIF.file, ROWS_INDEXES, capture_sink), 0);
    EXPECT_EQ(headless_take_stdout(), message_of(HEIF, ": no picture data"));
    EXPECT_TRUE(capture.rows.empty());
}

// An AV1 picture dav1d gives nothing of fails with libheif's message, and
// the reader's decoder keeps nothing of it (LeakSanitizer, in the
// sanitizer suite, would see what it kept).
TEST_F(LibraryReaderTest, AnAv1PictureOfNoFrameFailsAndKeepsNothing)
{
    REQUIRE_TOOLS("convert", "avifenc");
    std::string bytes = with_unknown_obus(
        make_with_tools(PLASMA + " i.png && avifenc -s 10 i.png o.avif", "o.avif"));
    ASSERT_FALSE(bytes.empty());
    write_file(HEIF.file, bytes);
    capture = Capture{};
    EXPECT_EQ(HEIF.decode(HEIF.file, ROWS_INDEXES, capture_sink), 0);
    // libheif's text for any decoder's failure.
    EXPECT_EQ(headless_take_stdout(),
              message_of(HEIF, ": Decoder plugin generated an error: Unspecified: "));
    EXPECT_TRUE(capture.rows.empty());
}

// A disk error in the middle of the file: the rows decoded from what came
// before it have gone on already where the library decodes row by row.
TEST_F(LibraryReaderTest, ADiskErrorEndsTheReadingWithItsMessage)
{
    REQUIRE_TOOLS("convert", "cwebp", "heif-enc");
    install_graphics_error_handler();
    const std::string noise = "convert -seed 3 -size 300x200 xc: +noise Random ";
    struct Failing {
        const char* what;
        const Reader& reader;
        std::string command;
        std::string out;
        bool rows_before; // rows reach the sink before the error
    };
    const Failing cases[] = {
        {"PNG", PNG, noise + "PNG24:o.png", "o.png", true},
        {"WebP", WEBP, noise + "i.png && cwebp -lossless i.png -o o.webp", "o.webp", true},
        {"HEIC", HEIF, noise + "i.png && heif-enc -q 90 i.png -o o.heic", "o.heic", false},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = made(c.reader, c.command, c.out);
        ASSERT_GT(bytes.size(), 2u * PICTURE_FILE_BLOCK);
        dos_inject_fault(DosFault{c.reader.file, DosOp::READ, EIO, 1, 1, 0}); // the second block
        capture = Capture{};
        EXPECT_EQ(c.reader.decode(c.reader.file, ROWS_INDEXES, capture_sink), 0);
        EXPECT_EQ(headless_take_stdout(), message_of(c.reader, ""));
        EXPECT_EQ(dos_faults_left(), 0);
        EXPECT_EQ(!capture.rows.empty(), c.rows_before) << capture.rows.size();
        EXPECT_LT(capture.rows.size(), 200u);
        dos_clear_faults();
    }
}

// A prompt's key wait that throws inside a library's read comes out of the
// reader, after the library is left and the file closed.
TEST_F(LibraryReaderTest, AnExceptionInAReadLeavesThroughTheReader)
{
    REQUIRE_SAMPLE_TOOLS();
    write_file("PROBE", "x");
    uint16_t handle = free_handle();
    install_text_error_handler();
    headless_on_wait(nullptr);
    for (const Sample& s : SAMPLES) {
        SCOPED_TRACE(s.what);
        // The exception leaves the error's box open: each picture's box on a
        // text screen of its own, not over a box whose frame is gone.
        start_text_ui();
        made(s.reader, s.command, s.out);
        dos_inject_fault(DosFault{s.reader.file, DosOp::READ, EIO, 0, 1, 0});
        EXPECT_THROW(s.reader.decode(s.reader.file, ROWS_INDEXES, capture_sink), HeadlessOutOfKeys);
        EXPECT_EQ(free_handle(), handle);
        dos_clear_faults();
        headless_take_stdout();
    }
}

} // namespace
