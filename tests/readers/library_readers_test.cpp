// The PNG, WebP and HEIF readers against their libraries decoding the same
// bytes from memory: pictures made by the standard tools at test time.
#include "host/headless.h"
#include "reader_fixture.h"
#include "readers/heif_reader.h"
#include "readers/jpeg_quantize.h"
#include "readers/png_reader.h"
#include "readers/webp_reader.h"
#include "support/library_reference.h"
#include "support/picture_tools.h"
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

template <typename Reading, int (*Info)(Reading&, const char*)> int info_of(const char* name)
{
    Reading reading;
    return Info(reading, name);
}

template <typename Reading, int (*Decode)(Reading&, const char*, RowForm, RowSink)>
int decode_of(const char* name, RowForm form, RowSink sink)
{
    Reading reading;
    return Decode(reading, name, form, sink);
}

const Reader PNG{"PNG", "T.PNG", info_of<PngReading, png_read_info>,
                 decode_of<PngReading, png_decode>, png_reference};
const Reader WEBP{"WebP", "T.WEB", info_of<WebpReading, webp_read_info>,
                  decode_of<WebpReading, webp_decode>, webp_reference};
const Reader HEIF{"HEIF", "T.HEI", info_of<HeifReading, heif_read_info>,
                  decode_of<HeifReading, heif_decode>, heif_reference};

// RGB rows, three bytes a pixel.
Rows rgb_rows;
int rgb_sink(uint8_t* row, uint16_t length)
{
    rgb_rows.emplace_back(row, row + 3 * length);
    return 1;
}

uint8_t over_black(uint8_t sample, uint8_t alpha)
{
    return uint8_t((sample * alpha + 127) / 255);
}

// The reference's rows laid over black: RGB, or grey levels.
Rows laid_over_black(const RgbaPicture& ref, int channels)
{
    Rows rows;
    for (int y = 0; y < ref.height; y++) {
        std::vector<uint8_t> row;
        for (int x = 0; x < ref.width; x++) {
            const uint8_t* p = &ref.rgba[(size_t(y) * ref.width + x) * 4];
            for (int c = 0; c < channels; c++)
                row.push_back(over_black(p[c], p[3]));
        }
        rows.push_back(row);
    }
    return rows;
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

// A palette picture's indexes name the colour of the library's pixel.
void expect_palette_rows(const RgbaPicture& ref)
{
    ASSERT_EQ(picture_info.colours, ref.palette.size());
    for (size_t i = 0; i < 256; i++) {
        for (int c = 0; c < 3; c++) {
            uint8_t want = 0;
            if (i < ref.palette.size())
                want = over_black(ref.palette[i][size_t(c)], ref.palette[i][3]) >> 2;
            ASSERT_EQ(picture_info.palette[i][c], want) << "entry " << i;
        }
    }
    Rows rgb = laid_over_black(ref, 3);
    for (int y = 0; y < ref.height; y++) {
        for (int x = 0; x < ref.width; x++) {
            uint8_t index = capture.rows[size_t(y)][size_t(x)];
            ASSERT_LT(index, ref.palette.size());
            for (int c = 0; c < 3; c++)
                ASSERT_EQ(picture_info.palette[index][c], rgb[size_t(y)][size_t(x) * 3 + c] >> 2)
                    << x << "," << y;
        }
    }
}

// Any other picture: the quantizer's map and its rows from the library's.
void expect_quantized_rows(const RgbaPicture& ref)
{
    int components = ref.grey ? 1 : 3;
    JpegQuantizer q;
    make_colour_map(q, components, true);
    std::vector<int16_t> errors(quantize_error_count(ref.width, components));
    start_quantizer(q, ref.width, errors.data());
    uint8_t palette[256][3];
    int n = quantizer_palette(q, palette);
    EXPECT_EQ(picture_info.colours, 0);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(picture_info.palette[i][c], palette[i][c]) << "entry " << i;
    Rows samples = laid_over_black(ref, components);
    Rows want;
    for (auto& row : samples) {
        std::vector<uint8_t> indexes(size_t(ref.width));
        quantize_row(q, row.data(), indexes.data());
        want.push_back(indexes);
    }
    EXPECT_TRUE(capture.rows == want);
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

    capture = Capture{};
    ASSERT_EQ(reader.decode(reader.file, ROWS_INDEXES, capture_sink), 1) << headless_take_stdout();
    ASSERT_EQ(capture.rows.size(), size_t(ref.height));
    for (auto& row : capture.rows)
        ASSERT_EQ(row.size(), size_t(ref.width));
    if (ref.palette.empty())
        expect_quantized_rows(ref);
    else
        expect_palette_rows(ref);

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
    for (int y : {height / 4, height * 3 / 4})
        for (int x : {width / 4, width * 3 / 4})
            s += quadrant_colour(rows, x, y);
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
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++)
            for (int c = 0; c < 3; c++)
                stored.push_back(
                    (x >= 16 && c == 0) || (y >= 8 && c == 1) || (x >= 16 && y >= 8) ? 255 : 0);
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

} // namespace
