// PNG, WebP, HEIC and AVIF pictures full screen through picture access: a
// palette PNG as a GIF, any other as a JPEG (HiColor where allowed, else
// the quantizer's 256 colours), reduced to fit when larger than every mode.
#include "display/viewer.h"
#include "graphics/colour_pack.h"
#include "host/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "readers/picture.h"
#include "readers/row_layout.h"
#include "support/exif_segment.h"
#include "support/library_reference.h"
#include "support/library_writer.h"
#include "support/picture_tools.h"
#include "support/show_fixture.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// The two lists differ only in 0x110 and 0x113, the modes in which a picture comes up as 16-bit
// words. Both go up to 800 x 600, which the reduction test relies on for its expected width in
// either depth.
const std::vector<uint16_t> NO_HICOLOR = {0x100, 0x101, 0x103};
const std::vector<uint16_t> UP_TO_800X600 = {0x100, 0x101, 0x103, 0x110, 0x113};

// The screen while the key was awaited.
struct Seen {
    // Copied from video inside the wait callback, because the viewer is back in text mode by the
    // time show_picture returns.
    int width = 0, height = 0, bits = 0;
    // One entry a pixel, rows from the top with no padding. With bits at 16 an entry is a packed
    // 555 colour, with 8 it is an index into dac.
    std::vector<uint16_t> raw;
    // Levels of the DAC, 0 to 63: a full 255 in a picture is compared here as 255 >> 2 = 63.
    uint8_t dac[256][3] = {};
    // No range check: x must be below width and y below height. On a screen 800 wide, (3, 2) is
    // entry 2 * 800 + 3 = 1603.
    uint16_t at(int x, int y) const { return raw[size_t(y) * size_t(width) + size_t(x)]; }
};

// Runs the viewer on a file the test has written and hands back what was on the screen at the only
// moment the drawn picture can be examined, the wait for a key.
class LibraryViewerTest : public ShowTest {
  protected:
    // The callback fills the local seen by reference, so it is good only for the show_picture call
    // below. The checks are EXPECTs because an ASSERT cannot be used in a function that returns a
    // value.
    Seen shown(const char* name, PicKind kind)
    {
        Seen seen;
        on_waits([&](int) {
            seen.width = video.width;
            seen.height = video.height;
            seen.bits = video.bits;
            for (int y = 0; y < video.height; ++y) {
                for (int x = 0; x < video.width; ++x) {
                    // Pixels are appended, not stored by position: a second wait would double raw
                    // and leave it out of step with width and height. The check for exactly one
                    // wait covers this.
                    seen.raw.push_back(headless_pixel(x, y));
                }
            }
            std::memcpy(seen.dac, video.dac, sizeof seen.dac);
        });
        EXPECT_EQ(show_picture(name, kind), 1);
        EXPECT_EQ(waits, 1);
        return seen;
    }
};

// One file to show, with the decoder that supplies the expected pixels. The reference goes by
// format, so the viewer's result is compared with a separate reading of the same bytes.
struct Picture {
    const char* what;
    PicKind kind;
    const char* name;
    std::string bytes;
    RgbaPicture (*reference)(const std::string&);
};

// The fixed seed makes the random plasma come out alike on each run.
const std::string PLASMA = "convert -seed 7 -size 96x72 plasma:fractal";
// Alpha is column / width: 0 in the leftmost column, 48/96 = one half in the middle and 95/96 at
// the right edge. Laying the picture over black therefore changes nearly the whole of it, and
// ignored alpha would show.
const std::string FADING = PLASMA + " -alpha set -channel A -fx 'i/w' +channel";

// What should be on screen: the picture at the top left, black beyond.
// HiColor: its colours over black as words; 256 colours: a palette PNG's
// own indexes, else the quantizer's, with their palette in the DAC.
void expect_drawn(const Seen& seen, const RgbaPicture& ref)
{
    bool hicolor = seen.bits == 16;
    // Three bytes a pixel once the alpha is gone, hence the x * 3 below.
    Rows rgb = laid_over_black(ref, 3);
    IndexedPicture indexed = indexed_reference(ref);
    int wrong = 0;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            // Zero serves for both depths beyond the picture: the black word in HiColor, index 0
            // in 256 colours.
            uint16_t want = 0;
            if (x < ref.width && y < ref.height) {
                const uint8_t* p = &rgb[size_t(y)][size_t(x) * 3];
                want = hicolor ? pack_rgb555(p[0], p[1], p[2]) : indexed.rows[size_t(y)][size_t(x)];
            }
            // Mismatches are counted and checked once, as a check for each pixel could print
            // hundreds of thousands of failures.
            wrong += seen.at(x, y) != want;
        }
    }
    EXPECT_EQ(wrong, 0);
    if (!hicolor) {
        // Only the entries the picture uses are compared, three bytes each. What the DAC holds
        // above indexed.colours is left open.
        EXPECT_EQ(std::memcmp(seen.dac, indexed.palette, size_t(indexed.colours) * 3), 0);
    }
}

TEST_F(LibraryViewerTest, ShownAsAGifOrAJpegIs)
{
    REQUIRE_TOOLS("convert", "cwebp", "img2webp", "avifenc");
    const Picture pictures[] = {
        {"palette PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(PLASMA + " -colors 100 PNG8:o.png", "o.png"), png_reference},
        {"grey PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(PLASMA + " -colorspace Gray -define png:color-type=0 o.png", "o.png"),
         png_reference},
        {"16-bit RGBA PNG", PIC_KIND_PNG, "T.PNG",
         make_with_tools(FADING + " -depth 16 PNG64:o.png", "o.png"), png_reference},
        {"animated WebP", PIC_KIND_WEBP, "T.WEB",
         make_with_tools(PLASMA + " a.png && convert -size 96x72 gradient:red-blue b.png && "
                                  "img2webp -lossy a.png b.png -o o.webp",
                         "o.webp"),
         webp_reference},
        {"HEIC turned a quarter", PIC_KIND_HEIF, "T.HEI", quarter_turned_heic(), heif_reference},
        {"AVIF with alpha", PIC_KIND_HEIF, "T.AVF",
         make_with_tools(FADING + " PNG32:i.png && avifenc -s 10 i.png o.avif", "o.avif"),
         heif_reference},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        ASSERT_FALSE(p.bytes.empty());
        write_file(p.name, p.bytes);
        RgbaPicture ref = p.reference(p.bytes);
        ASSERT_TRUE(ref.ok);
        // Grey and palette pictures lose nothing in 256 colours, so they are expected in 8 bits
        // even when HiColor is offered. Of the six files only those that are neither come up in
        // 16.
        bool colour = ref.palette.empty() && !ref.grey;
        for (bool hicolor : {true, false}) {
            SCOPED_TRACE(hicolor ? "HiColor offered" : "256 colours only");
            offer(hicolor ? VideoConfig{}.modes : NO_HICOLOR);
            // The text screen is taken before the showing and compared afterwards: the viewer must
            // bring back its cells as well as leave graphics.
            std::string before = screen_now().cells;
            Seen seen = shown(p.name, p.kind);
            EXPECT_EQ(seen.bits, hicolor && colour ? 16 : 8);
            expect_drawn(seen, ref);
            EXPECT_FALSE(video.graphics);
            EXPECT_EQ(screen_now().cells, before);
        }
    }
}

// A PNG's eXIf and a WebP's EXIF chunk: the stored rows drawn where they
// stand upright, in the mode of the upright size, a palette PNG in its own
// colours.
TEST_F(LibraryViewerTest, TurnedByTheirExifDataAreShownUpright)
{
    REQUIRE_TOOLS("convert");
    // Unequal sides, so that a quarter turn changes the shape: orientations 5 to 8 stand 30 wide
    // and 48 high.
    const int sw = 48, sh = 30;
    auto slope = [](int x, int y, int c) {
        // Each channel keeps within a byte over the whole 48 x 30: at (47, 29) they are 235, 232
        // and 255 - 94 - 87 = 74. Red tells the column and green the row, so a pixel put in a
        // wrong place has a wrong colour.
        return uint8_t(c == 0 ? x * 5 : c == 1 ? y * 8 : 255 - 2 * x - 3 * y);
    };
    std::string png = encode_png(sw, sh, slope);
    std::string webp = encode_lossless_webp(sw, sh, slope);
    std::string palette = make_with_tools(
        "convert -seed 7 -size 48x30 plasma:fractal -colors 60 PNG8:o.png", "o.png");
    struct Turned {
        const char* what;
        PicKind kind;
        const char* name;
        std::string bytes;
        uint8_t orientation;
        RgbaPicture (*reference)(const std::string&);
    };
    std::vector<Turned> pictures;
    // All eight EXIF orientations, mirrored ones included. The second argument is false for 1 to 4
    // and true for 5 to 8, so both forms of the payload are read.
    for (uint8_t o = 1; o <= 8; ++o) {
        pictures.push_back({"PNG", PIC_KIND_PNG, "T.PNG",
                            with_exif_chunk(png, tiff_payload(o, o > 4)), o, png_reference});
    }
    // A half turn, which keeps 48 x 30, and a quarter turn, which makes it 30 x 48.
    for (uint8_t o : {3, 6}) {
        pictures.push_back({"WebP", PIC_KIND_WEBP, "T.WEB",
                            with_webp_exif(webp, sw, sh, tiff_payload(o, true)), o,
                            webp_reference});
    }
    pictures.push_back({"palette PNG", PIC_KIND_PNG, "T.PNG",
                        with_exif_chunk(palette, tiff_payload(8, false)), 8, png_reference});
    for (const Turned& p : pictures) {
        write_file(p.name, p.bytes);
        RgbaPicture ref = p.reference(p.bytes);
        ASSERT_TRUE(ref.ok);
        Rows rgb = laid_over_black(ref, 3);
        // Indexes are made from the rows as stored, before turning. The viewer must likewise
        // settle colours in stored order and only then place the pixels, or dithered ones would
        // differ.
        IndexedPicture indexed = indexed_reference(ref);
        for (bool hicolor : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + " " + std::to_string(p.orientation) +
                         (hicolor ? " HiColor offered" : " 256 colours only"));
            offer(hicolor ? VideoConfig{}.modes : NO_HICOLOR);
            Seen seen = shown(p.name, p.kind);
            // A palette picture stays in 8 bits even with HiColor offered. The slope pictures have
            // no palette and are not grey, so this one test is enough here.
            bool words = hicolor && ref.palette.empty();
            // An ASSERT, since the expected values built below are words or indexes according to
            // this depth.
            ASSERT_EQ(seen.bits, words ? 16 : 8);
            // As large as the screen and zero at first, so the final comparison also proves that
            // nothing was drawn outside the upright picture.
            std::vector<uint16_t> want(size_t(seen.width) * size_t(seen.height), 0);
            for (int y = 0; y < sh; ++y) {
                for (int x = 0; x < sw; ++x) {
                    PixelPlace at = upright_place(p.orientation, sw, sh, x, y);
                    const uint8_t* c = &rgb[size_t(y)][size_t(x) * 3];
                    // Source and target are indexed differently: the colour comes from stored (x,
                    // y), its place from upright_place. With orientation 6 the stored corner (0,
                    // 0) belongs at the top right, (29, 0).
                    want[size_t(at.y) * size_t(seen.width) + size_t(at.x)] =
                        words ? pack_rgb555(c[0], c[1], c[2]) : indexed.rows[size_t(y)][size_t(x)];
                }
            }
            int wrong = 0;
            for (size_t i = 0; i < want.size(); ++i) {
                wrong += seen.raw[i] != want[i];
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// 1700 x 1300 into 800 x 600: 785 x 600 at the top left. Quarters of red,
// green, blue and white keep their colours (ones the quantizer's map
// holds, so the 256 colours need no dithering); a still WebP is scaled by
// its library straight to that size.
TEST_F(LibraryViewerTest, LargerThanEveryModeIsShownWholeReduced)
{
    REQUIRE_TOOLS("convert", "cwebp", "avifenc");
    // Four plain tiles of 850 x 650 joined to 1700 x 1300: red and lime above, blue and white
    // below. The height decides the reduction, 1700 * 600 / 1300 = 784.6, rounded to 785.
    const std::string quarters = "convert -size 850x650 xc:red xc:lime +append \\( -size 850x650 "
                                 "xc:blue xc:white +append \\) -append";
    const Picture pictures[] = {
        {"PNG", PIC_KIND_PNG, "T.PNG", make_with_tools(quarters + " PNG24:o.png", "o.png"),
         png_reference},
        {"AVIF", PIC_KIND_HEIF, "T.AVF",
         make_with_tools(quarters + " i.png && avifenc -s 10 -l i.png o.avif", "o.avif"),
         heif_reference},
        // Stored a quarter turn anticlockwise, turned back by its eXIf data.
        {"PNG turned by eXIf", PIC_KIND_PNG, "T.PNG",
         with_exif_chunk(make_with_tools(quarters + " -rotate -90 PNG24:o.png", "o.png"),
                         tiff_payload(6, true)),
         png_reference},
    };
    // In the order of the index used below: top left, top right, bottom left, bottom right.
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (const Picture& p : pictures) {
        write_file(p.name, p.bytes);
        for (bool hicolor : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + (hicolor ? " HiColor" : " 256 colours"));
            offer(hicolor ? UP_TO_800X600 : NO_HICOLOR);
            Seen seen = shown(p.name, p.kind);
            ASSERT_EQ(seen.width, 800);
            ASSERT_EQ(seen.bits, hicolor ? 16 : 8);
            int wrong = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    // Twice the distance from the middle, to stay in whole numbers for the odd
                    // width. Columns 391 to 393 give -2, 0 and 2, rows 299 and 300 give -1 and 1.
                    // These are skipped because a reduced pixel there may mix two quarters.
                    int dx = 2 * x + 1 - 785, dy = 2 * y + 1 - 600; // from the middle
                    uint16_t got = seen.at(x, y);
                    if (x >= 785) {
                        wrong += got != 0;
                    } else if (std::abs(dx) > 2 && std::abs(dy) > 2) {
                        const uint8_t* c = colours[(dx > 0) + 2 * (dy > 0)];
                        // HiColor words are compared directly. In 256 colours the index itself is
                        // left open, and the colour is looked up in the DAC in 6-bit levels.
                        wrong += hicolor ? got != pack_rgb555(c[0], c[1], c[2])
                                         : (seen.dac[got][0] != c[0] >> 2 ||
                                            seen.dac[got][1] != c[1] >> 2 ||
                                            seen.dac[got][2] != c[2] >> 2);
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }

    // Each plasma pixel becomes a block of 20 x 20 (85 * 20 = 1700, 65 * 20 = 1300), and lossless
    // coding keeps the source exact. The exclamation mark makes convert take the size as given.
    std::string webp = make_with_tools("convert -seed 7 -size 85x65 plasma:fractal -scale "
                                       "'1700x1300!' i.png && cwebp -lossless i.png -o o.webp",
                                       "o.webp");
    write_file("T.WEB", webp);
    offer(UP_TO_800X600);
    Seen seen = shown("T.WEB", PIC_KIND_WEBP);
    // The reference has to be scaled by the same library to the same 785 x 600, since pixels are
    // compared one by one.
    RgbaPicture scaled = webp_scaled_reference(webp, 785, 600);
    ASSERT_TRUE(scaled.ok);
    expect_drawn(seen, scaled);

    // Stored turned, with its EXIF chunk: scaled by the library in the frame
    // it is stored in, then drawn upright.
    std::string turned = with_webp_exif(
        make_with_tools("convert -seed 7 -size 85x65 plasma:fractal -scale '1700x1300!' -rotate "
                        "-90 i.png && cwebp -lossless i.png -o o.webp",
                        "o.webp"),
        1300, 1700, tiff_payload(6, false));
    write_file("T.WEB", turned);
    seen = shown("T.WEB", PIC_KIND_WEBP);
    // The size before the turn, so the sides are swapped: 600 x 785 as stored becomes 785 x 600
    // upright.
    RgbaPicture stored = webp_scaled_reference(turned, 600, 785);
    ASSERT_TRUE(stored.ok);
    // Copied mainly for a buffer of the right size: turning keeps the number of pixels, 600 * 785
    // = 785 * 600. The turn then overwrites each of them from the separate source.
    RgbaPicture upright = stored;
    upright.width = 785;
    upright.height = 600;
    turn_upright(stored.rgba.data(), 600, 785, 4, 6, upright.rgba.data());
    expect_drawn(seen, upright);
}

// A file that cannot be shown says so, naming itself, in text mode, and
// leaves the screen as it was; a key while drawing ends the showing.
TEST_F(LibraryViewerTest, FailuresShowTheirMessageInTextMode)
{
    REQUIRE_TOOLS("convert", "cwebp");
    std::string png = make_with_tools(PLASMA + " PNG24:o.png", "o.png");
    std::string webp =
        make_with_tools(PLASMA + " i.png && cwebp -lossless i.png -o o.webp", "o.webp");
    struct Case {
        const char* name;
        PicKind kind;
        std::string bytes;
        const char* message;
        int result; // 1 once the screen was set up
    };
    // The result tells how far the viewer got. Bytes without a PNG signature are refused before a
    // mode is set, giving 0. A file cut in half still has its header, so the screen is set up and
    // the failure comes while drawing, giving 1.
    const Case cases[] = {
        {"T.PNG", PIC_KIND_PNG, "GIF89a and no more", "Can't read PNG file T.PNG", 0},
        {"T.PNG", PIC_KIND_PNG, png.substr(0, png.size() / 2), "Can't read PNG file T.PNG", 1},
        {"T.WEB", PIC_KIND_WEBP, webp.substr(0, webp.size() / 2), "Can't read WebP file T.WEB", 1},
        {"T.AVF", PIC_KIND_HEIF, "", "Can't read HEIF file T.AVF", 0},
        {"NONE.HEI", PIC_KIND_HEIF, "", "Cannot open HEIF NONE.HEI", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // NONE.HEI is the one name not written, which makes it the case of a file that cannot be
        // opened. T.AVF is written although empty, so it opens but cannot be read.
        if (c.name[0] == 'T') {
            write_file(c.name, c.bytes);
        }
        std::string before = screen_now().cells;
        // Runs while the message waits for its key, so it proves that text mode is back before the
        // message appears, not merely after the showing.
        on_waits([&](int) {
            EXPECT_FALSE(video.graphics);
            EXPECT_NE(headless_screen().find(c.message), std::string::npos) << headless_screen();
        });
        EXPECT_EQ(show_picture(c.name, c.kind), c.result);
        EXPECT_EQ(waits, 1) << "the message's key only";
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before);
    }

    write_file("T.PNG", png);
    // Queued before the showing starts, so the viewer finds it at its first look at the keyboard
    // while drawing. The result is still 1, as the screen was set up by then.
    headless_key('x');
    on_waits([](int) { ADD_FAILURE() << "a key was awaited"; });
    EXPECT_EQ(show_picture("T.PNG", PIC_KIND_PNG), 1);
    EXPECT_TRUE(keyboard_empty()) << "the key is taken";
    EXPECT_FALSE(video.graphics);
}

} // namespace
