// MIVs of PNG, WebP, HEIC and AVIF pictures made through picture access:
// the makers fed with the rows their libraries decode (a palette PNG's own
// indexes, any other picture quantized as a JPEG's rows are), at the
// picture's size or, for a still WebP beyond 4000 pixels, scaled into it
// by libwebp.
#include "host/headless.h"
#include "miv_fixture.h"
#include "reference_decode.h"
#include "support/library_reference.h"
#include "support/picture_tools.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using LibraryMivTest = MivFileTest;

// One table row, its size stated by hand so that rows_of can check the reference decode against
// it. For the scaled WebPs it is the size after scaling, not the file's: 4100 x 400 shrinks to
// 4000 wide, and 390.2 rows become 391.
struct Sample {
    const char* what;
    PicKind kind;
    const char* name;  // on drive C:
    std::string bytes; // made at test time
    int width, height; // of the rows the makers get
};

// Decodes the sample's bytes by a route apart from picture access, so that the two can be
// compared.
RgbaPicture reference_of(const Sample& s)
{
    switch (s.kind) {
    case PIC_KIND_PNG:
        return png_reference(s.bytes);
    case PIC_KIND_WEBP: {
        RgbaPicture own = webp_reference(s.bytes);
        // The table's size decides, so the scaling rule is not repeated here: 9000 x 300 against
        // 6000 x 200 asks for the scaled decode, while 4100 x 80 matches and keeps the plain one.
        bool scaled = own.width != s.width || own.height != s.height;
        return scaled ? webp_scaled_reference(s.bytes, s.width, s.height) : own;
    }
    default:
        // HEIC and AVIF samples share PIC_KIND_HEIF and both end up here.
        return heif_reference(s.bytes);
    }
}

// Turns the RGBA reference into palette and index rows, the form reference_making takes. The other
// fields are filled even when ok is false, so check ok before using them.
ReferencePicture rows_of(const Sample& s)
{
    RgbaPicture rgba = reference_of(s);
    IndexedPicture indexed = indexed_reference(rgba);
    ReferencePicture ref;
    ref.ok = rgba.ok && rgba.width == s.width && rgba.height == s.height;
    std::snprintf(ref.info.name, sizeof ref.info.name, "%s", s.name);
    ref.info.width = uint16_t(rgba.width);
    ref.info.height = uint16_t(rgba.height);
    std::memcpy(ref.info.palette, indexed.palette, sizeof ref.info.palette);
    ref.rows = indexed.rows;
    return ref;
}

// Gives only the start of a shell command; callers append options and an output file. The fixed
// seed keeps the picture the same from run to run, and has to stand before the plasma it governs.
std::string plasma(int width, int height)
{
    return "convert -seed 7 -size " + std::to_string(width) + "x" + std::to_string(height) +
           " plasma:fractal";
}

// A large picture: a small plasma's blocks, 20 x 4 pixels each.
std::string blocks(int width, int height)
{
    // The "!" forces the exact size whatever the ratio, and the quotes keep the shell off it. 4100
    // x 60 starts as a 205 x 15 plasma.
    return plasma(width / 20, height / 4) + " -scale '" + std::to_string(width) + "x" +
           std::to_string(height) + "!'";
}

const std::string PLASMA = plasma(96, 72);
// Alpha rises from 0 in the left column to 95/96 in the right one. Built from PLASMA, so it must
// stay below it in the same file.
const std::string FADING = PLASMA + " -alpha set -channel A -fx 'i/w' +channel";

TEST_F(LibraryMivTest, EveryKindMakesTheMivOfItsLibrarysRows)
{
    // Has to come before the table, whose initializers already run these tools.
    REQUIRE_TOOLS("convert", "cwebp", "img2webp", "avifenc");
    const Sample samples[] = {
        {"palette PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(PLASMA + " -colors 200 PNG8:o.png", "o.png"), 96, 72},
        {"grey PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(PLASMA + " -colorspace Gray -define png:color-type=0 -depth 8 o.png",
                         "o.png"),
         96, 72},
        {"RGBA PNG", PIC_KIND_PNG, "T.PNG", make_with_tools(FADING + " PNG32:o.png", "o.png"), 96,
         72},
        {"16-bit RGB PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(PLASMA + " -depth 16 PNG48:o.png", "o.png"), 96, 72},
        {"lossless WebP with alpha", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(FADING + " PNG32:i.png && cwebp -lossless i.png -o o.webp", "o.webp"), 96,
         72},
        {"animated WebP", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(PLASMA + " a.png && convert -size 96x72 gradient:red-blue b.png && "
                                  "img2webp -lossy a.png b.png -o o.webp",
                         "o.webp"),
         96, 72},
        {"HEIC turned a quarter", PIC_KIND_HEIF, "T.HEI", quarter_turned_heic(), 96, 72},
        {"AVIF with alpha", PIC_KIND_HEIF, "T.AVF",
         make_with_tools(FADING + " PNG32:i.png && avifenc -s 10 i.png o.avif", "o.avif"), 96, 72},
        // Beyond 4000 pixels: straight through the area average, or scaled
        // by libwebp within 4000 (a side below 200 only as far as 200).
        {"PNG 4100 wide", PIC_KIND_PNG, "T.PNG",
         make_with_tools(blocks(4100, 60) + " PNG24:o.png", "o.png"), 4100, 60},
        {"WebP 4100 wide", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(blocks(4100, 400) + " i.png && cwebp -q 80 i.png -o o.webp", "o.webp"),
         4000, 391},
        {"WebP 4100 x 80, its rows kept", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(blocks(4100, 80) + " i.png && cwebp -q 80 i.png -o o.webp", "o.webp"),
         4100, 80},
        {"WebP 9000 x 300", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(blocks(9000, 300) + " i.png && cwebp -lossless i.png -o o.webp", "o.webp"),
         6000, 200},
        {"AVIF 4100 wide", PIC_KIND_HEIF, "T.AVF",
         make_with_tools(blocks(4100, 64) + " i.png && avifenc -s 10 i.png o.avif", "o.avif"), 4100,
         64},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        ASSERT_FALSE(s.bytes.empty());
        // Written just before use because samples share names: each T.PNG replaces the one before.
        write_file(s.name, s.bytes);
        ReferencePicture ref = rows_of(s);
        ASSERT_TRUE(ref.ok);
        ASSERT_EQ(read_picture_info(s.name, s.kind), 1) << headless_take_stdout();
        int width = picture_info.width, height = picture_info.height;
        for (bool colour : {false, true}) {
            SCOPED_TRACE(colour ? "colour" : "grey");
            Made made = make_file(s.name, s.kind, colour);
            ASSERT_EQ(made.result, 1) << headless_take_stdout();
            EXPECT_EQ(int(made.header.pic_width), width);
            EXPECT_EQ(int(made.header.pic_height), height);
            // Kept before reference_making runs, so that the size of the tested making can be
            // compared below with what current_header holds after the reference one.
            uint8_t image_width = made.header.image_width, image_height = made.header.image_height;
            ref.info.width = uint16_t(s.width);
            ref.info.height = uint16_t(s.height);
            EXPECT_TRUE(made.pixels == reference_making(ref, colour));
            EXPECT_EQ(image_width, current_header.image_width);
            EXPECT_EQ(image_height, current_header.image_height);
        }
    }
    // The takes streamed into the assertions above run only on failure, so in a passing run this
    // one checks that no sample printed anything.
    EXPECT_EQ(headless_take_stdout(), "");
}

// The mean distance, in 6-bit levels, of two MIVs' pixels: grey bytes are
// four times the level, colour words hold each level's top five bits.
double mean_levels_apart(const std::string& a, const std::string& b, int pixels, bool colour)
{
    double sum = 0;
    for (int i = 0; i < pixels; i++) {
        if (!colour) {
            sum += std::abs(int(uint8_t(a[size_t(i)])) - int(uint8_t(b[size_t(i)]))) / 4.0;
            continue;
        }
        auto word = [&](const std::string& s) {
            return uint16_t(uint8_t(s[2 * size_t(i)]) | uint8_t(s[2 * size_t(i) + 1]) << 8);
        };
        uint16_t x = word(a), y = word(b);
        for (int shift : {10, 5, 0}) {
            sum += std::abs(int(x >> shift & 31) - int(y >> shift & 31)) * 2 / 3.0;
        }
    }
    return sum / pixels;
}

// A still WebP larger than a MIV needs is decoded reduced by libwebp; its
// MIVs stay within 3 levels (mean) of those made of the full-size rows.
TEST_F(LibraryMivTest, AReducedWebpMakesTheMivOfItsFullSizeWithinThreeLevels)
{
    REQUIRE_TOOLS("convert", "cwebp");
    const struct {
        const char* what;
        std::string command;
    } photos[] = {
        {"plasma", plasma(1600, 1200)},
        {"fine pattern", plasma(1600, 1200) + " \\( -size 1600x1200 pattern:checkerboard \\) "
                                              "-compose multiply -composite"},
    };
    for (const auto& p : photos) {
        SCOPED_TRACE(p.what);
        std::string bytes =
            make_with_tools(p.command + " i.png && cwebp -q 85 i.png -o o.webp", "o.webp");
        ASSERT_FALSE(bytes.empty());
        write_file("T.WEB", bytes);
        ASSERT_EQ(read_picture_info("T.WEB", PIC_KIND_WEBP), 1);
        EXPECT_EQ(picture_info.layout.width, 800); // halved: at least 800 x 600 left
        EXPECT_EQ(picture_info.layout.height, 600);
        Sample full{"", PIC_KIND_WEBP, "T.WEB", bytes, 1600, 1200};
        ReferencePicture ref = rows_of(full);
        ASSERT_TRUE(ref.ok);
        for (bool colour : {false, true}) {
            SCOPED_TRACE(colour ? "colour" : "grey");
            Made made = make_file("T.WEB", PIC_KIND_WEBP, colour);
            ASSERT_EQ(made.result, 1) << headless_take_stdout();
            EXPECT_EQ(int(made.header.pic_width), 1600); // by value: the header is packed
            EXPECT_EQ(int(made.header.pic_height), 1200);
            int pixels = made.header.image_width * made.header.image_height;
            std::string whole = reference_making(ref, colour);
            EXPECT_EQ(pixels, current_header.image_width * current_header.image_height);
            double apart = mean_levels_apart(made.pixels, whole, pixels, colour);
            EXPECT_LE(apart, 3.0);
            EXPECT_GT(apart, 0.0); // the rows were not the full-size ones
        }
    }
}

} // namespace
