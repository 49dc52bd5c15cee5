/*
 * Follows a frame from video memory to the bytes sent to the terminal. frame_rgba expands palette
 * or 555 pixels, graphics_output_open picks a way of drawing from the environment and the sixel
 * answer, and place_picture works out scale, cuts and cells for a given window. compose_picture
 * fills output.image by that place, and render_picture yields the finished sequences, which the
 * tests search as text. An output is opened before use and closed after it, and it keeps state
 * between pictures.
 */
#include "host/graphics_present.h"
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// An environment in the form graphics_output_open takes, built from a list of "NAME=value"
// strings.
struct Env {
    std::vector<std::string> vars;
    // Points into vars, so it is valid only for this object and until the next call of get.
    std::vector<char*> pointers;
    Env(std::initializer_list<const char*> list) : vars(list.begin(), list.end()) {}
    // Built at each use: a copied Env must not point into the strings of another.
    char** get()
    {
        pointers.clear();
        for (std::string& v : vars) {
            pointers.push_back(v.data());
        }
        // The null pointer marks the end, as in a process's own environment.
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

// Lets a failed check print the names of the modes instead of numbers. There is no default case,
// so a compiler can warn when an enumerator is missing here.
const char* mode_name(PixelMode mode)
{
    switch (mode) {
    case PixelMode::SYMBOLS:
        return "symbols";
    case PixelMode::SIXEL:
        return "sixel";
    case PixelMode::KITTY:
        return "kitty";
    case PixelMode::ITERM:
        return "iterm";
    }
    return "?";
}

// A small 8-bit frame: a diagonal gradient through a palette ramp.
struct TestFrame {
    // FrameSource gets bare pointers to this buffer and to dac: the TestFrame must outlive it, and
    // another call of source may move or overwrite the pixels.
    std::vector<uint8_t> pixels;
    uint8_t dac[256][3];
    FrameSource source(int width, int height)
    {
        pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Wraps beyond 255: at (200, 100) the sum 300 becomes index 44. Neighbours along a
                // row or column always differ by one index, so a picture moved by a pixel is
                // noticed.
                pixels[size_t(y) * width + x] = uint8_t(x + y);
            }
        }
        for (int i = 0; i < 256; ++i) {
            // Three different ramps within the DAC's 0 to 63. Index 44 has the levels 11, 52 and
            // 44.
            dac[i][0] = uint8_t(i >> 2);
            dac[i][1] = uint8_t(63 - (i >> 2));
            dac[i][2] = uint8_t(i & 63);
        }
        return FrameSource{pixels.data(), pixels.size(), width, height, 8, dac};
    }
};

} // namespace

TEST(GraphicsPresent, EightBitFramesGoThroughTheDacScaledToEightBits)
{
    uint8_t dac[256][3] = {};
    std::vector<uint8_t> pixels(64);
    for (int i = 0; i < 64; ++i) {
        dac[i][0] = uint8_t(i);
        dac[i][1] = uint8_t(63 - i);
        // As 5 and 64 have no common factor, this runs through each of the 64 levels once, in an
        // order unlike red's or green's, so swapped channels show.
        dac[i][2] = uint8_t((i * 5 + 17) % 64);
        pixels[i] = uint8_t(i);
    }
    std::vector<uint8_t> rgba;
    frame_rgba(FrameSource{pixels.data(), pixels.size(), 8, 8, 8, dac}, rgba);
    ASSERT_EQ(rgba.size(), 64u * 4);
    for (int i = 0; i < 64; ++i) {
        for (int c = 0; c < 3; ++c) {
            int level = dac[i][c];
            // Six bits are widened by repeating the top two at the bottom, which takes 0 to 0 and
            // 63 to 252 + 3 = 255. Level 32 gives 128 + 2 = 130.
            EXPECT_EQ(rgba[i * 4 + c], (level << 2) | (level >> 4)) << i << " " << c;
        }
        EXPECT_EQ(rgba[i * 4 + 3], 255);
    }
}

TEST(GraphicsPresent, HiColorWordsAreSplitInto555AndScaled)
{
    // Every 15-bit colour once: 256 x 128 pixels are exactly 32768 words.
    std::vector<uint8_t> pixels(size_t(32768) * 2);
    for (int w = 0; w < 32768; ++w) {
        // Low byte first, the order of words in video memory.
        pixels[2 * size_t(w)] = uint8_t(w & 0xFF);
        pixels[2 * w + 1] = uint8_t(w >> 8);
    }
    std::vector<uint8_t> rgba;
    frame_rgba(FrameSource{pixels.data(), pixels.size(), 256, 128, 16, nullptr}, rgba);
    // Five bits are widened with their own top three, so 31 gives 248 + 7 = 255 and 16 gives 128 +
    // 4 = 132.
    auto scale = [](int c) { return (c << 3) | (c >> 2); };
    for (int w = 0; w < 32768; ++w) {
        ASSERT_EQ(rgba[size_t(w) * 4], scale(w >> 10 & 31)) << w;
        ASSERT_EQ(rgba[w * 4 + 1], scale(w >> 5 & 31)) << w;
        ASSERT_EQ(rgba[w * 4 + 2], scale(w & 31)) << w;
    }
}

TEST(GraphicsPresent, PictureFitsTheTerminalWithTheModesShape)
{
    struct Case {
        int width, height;
        TermGeometry area;
        int columns, rows;
    };
    // For 640 x 480 in 80 x 24 cells, the height of 24 * 16 = 384 pixels allows a width of 512,
    // which is 64 columns. For 800 x 600 in 40 columns, 320 pixels of width need 240 of height, 15
    // rows. The last case shows that the result never drops below one cell.
    const Case CASES[] = {
        {320, 200, {100, 30, 8, 16}, 80, 30},     // shown 4:3
        {640, 400, {100, 30, 8, 16}, 80, 30},     // shown 4:3
        {640, 480, {80, 24, 8, 16}, 64, 24},      // height decides
        {800, 600, {40, 50, 8, 16}, 40, 15},      // width decides
        {1280, 1024, {160, 50, 10, 20}, 125, 50}, // 5:4 stays 5:4
        {1024, 768, {1, 1, 8, 16}, 1, 1},
    };
    for (const Case& c : CASES) {
        int columns = 0, rows = 0;
        fit_picture(c.width, c.height, c.area, &columns, &rows);
        EXPECT_EQ(columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(rows, c.rows) << c.width << "x" << c.height;
    }
}

TEST(GraphicsPresent, ModeFollowsTheTerminalTheSettingAndTheMultiplexer)
{
    struct Case {
        Env env;
        // Whether the terminal, when asked, said that it can draw sixels.
        bool sixel_answer;
        PixelMode mode;
    };
    // The order of precedence shows in pairs of cases. A valid VIMBRAL_GRAPHICS wins even inside a
    // multiplexer, while an unknown value is passed over. Under tmux or screen, variables
    // inherited from the outer terminal do not count, and only a sixel answer leads to pixels.
    Case cases[] = {
        {{"TERM=xterm-kitty"}, false, PixelMode::KITTY},
        {{"TERM=xterm-256color", "KITTY_WINDOW_ID=3"}, false, PixelMode::KITTY},
        {{"TERM=xterm-ghostty", "TERM_PROGRAM=ghostty"}, false, PixelMode::KITTY},
        {{"TERM=screen", "TMUX=/t,1,0", "KITTY_WINDOW_ID=3"}, false, PixelMode::SYMBOLS},
        {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, false, PixelMode::ITERM},
        {{"TERM=mlterm"}, false, PixelMode::SIXEL},
        {{"TERM=xterm-256color"}, false, PixelMode::SYMBOLS},
        {{"TERM=xterm-256color"}, true, PixelMode::SIXEL}, // xterm says so only when asked
        {{"TERM=linux"}, false, PixelMode::SYMBOLS},
        {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"}, false, PixelMode::SYMBOLS},
        {{"TERM=tmux-256color", "TMUX=/tmp/t,1,0", "TERM_PROGRAM=iTerm.app"},
         false,
         PixelMode::SYMBOLS},
        {{"TERM=tmux-256color", "TMUX=/tmp/t,1,0"}, true, PixelMode::SIXEL},
        {{"TERM=screen", "STY=1.pts-0"}, false, PixelMode::SYMBOLS},
        {{"TERM=xterm-kitty", "VIMBRAL_GRAPHICS=symbols"}, false, PixelMode::SYMBOLS},
        {{"TERM=xterm", "VIMBRAL_GRAPHICS=kitty"}, false, PixelMode::KITTY},
        {{"TERM=screen", "TMUX=/t,1,0", "VIMBRAL_GRAPHICS=sixel"}, false, PixelMode::SIXEL},
        {{"TERM=xterm", "VIMBRAL_GRAPHICS=iterm"}, false, PixelMode::ITERM},
        {{"TERM=xterm-kitty", "VIMBRAL_GRAPHICS=bogus"}, false, PixelMode::KITTY},
    };
    // Not const, because get rebuilds the pointers inside the Env.
    for (Case& c : cases) {
        GraphicsOutput output;
        graphics_output_open(output, c.env.get(), c.sixel_answer);
        EXPECT_STREQ(mode_name(output.mode), mode_name(c.mode))
            << c.env.vars[0] << " " << c.env.vars.back();
        graphics_output_close(output);
    }
}

TEST(GraphicsPresent, EachModeDrawsCentredWithItsOwnSequences)
{
    struct Case {
        const char* setting;
        const char* start; // the cell the picture starts at
        const char* introducer;
    };
    // 320 x 200 in an 800 x 480 pixel window: 80 x 30 cells of blocks; in
    // pixels 320 x 240 (twice that does not fit above the last row), 40 x 15 cells.
    const Case CASES[] = {
        {"VIMBRAL_GRAPHICS=kitty", "\x1b[8;31H", "\x1b_G"},
        {"VIMBRAL_GRAPHICS=sixel", "\x1b[8;31H", "\x1bP"},
        {"VIMBRAL_GRAPHICS=iterm", "\x1b[8;31H", "\x1b]1337;File="},
        {"VIMBRAL_GRAPHICS=symbols", "\x1b[1;11H", "\x1b["},
    };
    TestFrame frame;
    FrameSource source = frame.source(320, 200);
    for (const Case& c : CASES) {
        Env env{"TERM=xterm-256color", c.setting};
        GraphicsOutput output;
        graphics_output_open(output, env.get(), false);
        std::string out;
        render_picture(output, source, TermGeometry{100, 30, 8, 16}, out);
        // rfind with position 0 matches only at the very start, so the cursor must be placed
        // before anything else is sent. Cells count from 1: 40 of 100 columns leave 30 on the
        // left, and the picture starts at column 31.
        EXPECT_EQ(out.rfind(c.start, 0), 0u) << c.setting;
        EXPECT_NE(out.find(c.introducer), std::string::npos) << c.setting;
        graphics_output_close(output);
    }
}

TEST(GraphicsPresent, PicturesInPixelsAreScaledByWholeFactorsAndCentred)
{
    struct Case {
        const char* what;
        int width, height;
        TermGeometry terminal;
        // The largest width and height a sixel picture may have; 0 when none is known.
        int sixel_limit;
        // Picture size, image size, margins left and top, then column and row counted from 0. In
        // the first case 24 usable rows of 19 pixels give 456 lines. A width of 640 takes 72 cells
        // of 9, and (80 - 72) / 2 leaves 4 columns on the left.
        PicturePlace place;
        // The default lets the sixel cases leave the setting out.
        const char* setting = "VIMBRAL_GRAPHICS=sixel";
    };
    // xterm's cells with DejaVu Sans Mono 11 are 9 x 19 pixels.
    const Case CASES[] = {
        {"640x480 at 80x25: as it is, 12 rows left out top and bottom",
         640,
         480,
         {80, 25, 9, 19},
         0,
         {640, 456, 640, 456, 0, 0, 4, 0}},
        {"640x480 at 120x40: as it is",
         640,
         480,
         {120, 40, 9, 19},
         0,
         {640, 480, 640, 480, 0, 0, 24, 6}},
        {"640x480 at 200x60: doubled",
         640,
         480,
         {200, 60, 9, 19},
         0,
         {1280, 960, 1280, 960, 0, 0, 28, 4}},
        {"640x480 at 200x60, at most 1000x1000: centred in the window",
         640,
         480,
         {200, 60, 9, 19},
         1000,
         {640, 480, 640, 480, 0, 0, 64, 16}},
        {"320x200 at 100x32: shown 4:3, twice",
         320,
         200,
         {100, 32, 9, 19},
         0,
         {640, 480, 640, 480, 0, 0, 14, 2}},
        {"800x600 at 80x25: reduced",
         800,
         600,
         {80, 25, 9, 19},
         0,
         {608, 456, 608, 456, 0, 0, 6, 0}},
        {"kitty: whole cells, the picture in their middle",
         640,
         480,
         {120, 40, 9, 19},
         0,
         {640, 480, 648, 494, 4, 7, 24, 6},
         "VIMBRAL_GRAPHICS=kitty"},
        // An answer "CSI 6 ; 9999999 ; 9999999 t" typed in: cells of 256 pixels at most,
        // the picture no larger than a screen.
        {"cells of millions of pixels",
         640,
         480,
         {100, 30, 9999999, 9999999},
         0,
         {7680, 5760, 7680, 5760, 0, 0, 35, 3}},
        {"a window of 65535 cells of 65535 pixels",
         640,
         480,
         {65535, 3, 65535, 65535},
         0,
         {640, 480, 768, 512, 64, 16, 32766, 0},
         "VIMBRAL_GRAPHICS=kitty"},
    };
    TestFrame frame;
    for (const Case& c : CASES) {
        Env env{"TERM=xterm-256color", c.setting};
        GraphicsOutput output;
        graphics_output_open(output, env.get(), true);
        // Set by hand after opening, in place of what a terminal would report.
        output.sixel_width = output.sixel_height = c.sixel_limit;
        // For kitty the image is rounded up to whole cells: 640 x 480 in cells of 9 x 19 becomes
        // 72 x 26 cells, 648 x 494 pixels. The spare 8 and 14 pixels are halved into margins of 4
        // and 7.
        PicturePlace got = place_picture(output, frame.source(c.width, c.height), c.terminal);
        const PicturePlace& want = c.place;
        EXPECT_EQ(std::tie(got.width, got.height, got.image_width, got.image_height, got.left,
                           got.top, got.column, got.row),
                  std::tie(want.width, want.height, want.image_width, want.image_height, want.left,
                           want.top, want.column, want.row))
            << c.what;
        graphics_output_close(output);
    }
}
// A page 4 pixels taller (or wider) than the window is shown pixel for
// pixel, its edge rows (or columns) left out evenly: every pixel shown is a
// frame pixel, none a mean of several.
TEST(GraphicsPresent, AFrameAFewPixelsTooLargeIsShownPixelForPixel)
{
    struct Case {
        const char* what;
        const char* setting;
        TermGeometry terminal;
        // The part of the frame that is shown, and how many columns and rows are skipped before
        // it.
        int width, height, cut_left, cut_top;
    };
    // The last row of the window is not used, so 28 rows of 17 pixels hold 476 lines, and 2 of the
    // 4 surplus ones go at the top. Sixels come in bands of six, so the same window takes 79 * 6 =
    // 474 lines and 3 are cut at the top.
    const Case CASES[] = {
        {"kitty, 4 rows short", "VIMBRAL_GRAPHICS=kitty", {80, 29, 8, 17}, 640, 476, 0, 2},
        {"kitty, 4 columns short", "VIMBRAL_GRAPHICS=kitty", {106, 31, 6, 16}, 636, 480, 2, 0},
        {"sixel in bands of six rows", "VIMBRAL_GRAPHICS=sixel", {80, 29, 8, 17}, 640, 474, 0, 3},
    };
    TestFrame frame;
    FrameSource source = frame.source(640, 480);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        Env env{"TERM=xterm-256color", c.setting};
        GraphicsOutput output;
        graphics_output_open(output, env.get(), false);
        PicturePlace place = place_picture(output, source, c.terminal);
        EXPECT_EQ(std::tie(place.width, place.height, place.cut_left, place.cut_top),
                  std::tie(c.width, c.height, c.cut_left, c.cut_top));
        // Works from the place just computed and fills output.image, which the loop below reads.
        compose_picture(output, source, place);
        int wrong = 0;
        for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x) {
                // The image may be larger than the picture: rows are image_width pixels apart, and
                // the margins left and top come before the first picture pixel.
                const uint8_t* shown = &output.image[(size_t(place.top + y) * place.image_width +
                                                      size_t(place.left + x)) *
                                                     4];
                // The same pixel in the frame, moved on by the part cut off at the left and top.
                const uint8_t* level =
                    frame.dac[frame.pixels[size_t(y + c.cut_top) * 640 + size_t(x + c.cut_left)]];
                for (int k = 0; k < 3; ++k) {
                    wrong += shown[k] != (level[k] << 2 | level[k] >> 4);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        graphics_output_close(output);
    }
}

// Whatever cell sizes a terminal reports, a picture is drawn in every mode
// and never made larger than a screen.
TEST(GraphicsPresent, AbsurdCellSizesStillDrawAPicture)
{
    TestFrame frame;
    FrameSource source = frame.source(320, 200);
    // Cells far too large, sizes of zero and below, and a window of a single cell.
    const TermGeometry GEOMETRIES[] = {
        {20, 8, 9999999, 9999999}, {100, 30, 0, 0}, {100, 30, -5, 16}, {1, 1, 65535, 65535}};
    for (const char* setting : {"VIMBRAL_GRAPHICS=sixel", "VIMBRAL_GRAPHICS=kitty",
                                "VIMBRAL_GRAPHICS=iterm", "VIMBRAL_GRAPHICS=symbols"}) {
        Env env{"TERM=xterm-256color", "COLORTERM=truecolor", setting};
        GraphicsOutput output;
        // One output serves all four geometries, so what the last picture left behind must not
        // harm the next.
        graphics_output_open(output, env.get(), true);
        for (const TermGeometry& g : GEOMETRIES) {
            std::string out;
            render_picture(output, source, g, out);
            EXPECT_FALSE(out.empty()) << setting << " " << g.cell_width;
            // The picture itself is limited to MAX_SCREEN_SIDE, and filling up to whole cells can
            // add less than one more cell to a side. Four bytes a pixel.
            EXPECT_LE(output.image.size(), size_t(MAX_SCREEN_SIDE + MAX_CELL_SIDE) *
                                               size_t(MAX_SCREEN_SIDE + MAX_CELL_SIDE) * 4)
                << setting;
        }
        graphics_output_close(output);
    }
}

// The width and height a sixel picture declares ("1;1;width;height).
std::pair<int, int> sixel_size(const std::string& out)
{
    // The raster attributes of a sixel picture: 1;1 is the shape of a pixel, and the size follows.
    // Only the first such picture in out is looked at.
    size_t at = out.find("\"1;1;");
    if (at == std::string::npos) {
        // No sixel picture was found. As no real one is 0 x 0, the caller's comparison fails.
        return {0, 0};
    }
    int width = 0, height = 0;
    sscanf(out.c_str() + at, "\"1;1;%d;%d", &width, &height);
    return {width, height};
}

TEST(GraphicsPresent, ASixelPictureStaysWithinWhatTheTerminalTakes)
{
    TestFrame frame;
    FrameSource source = frame.source(640, 480);
    Env env{"TERM=xterm-256color", "VIMBRAL_GRAPHICS=sixel"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), true);
    std::string out;
    render_picture(output, source, TermGeometry{200, 60, 10, 20}, out);
    // The window holds 2000 x 1180 pixels above its last row, enough for twice the frame but not
    // for three times.
    EXPECT_EQ(sixel_size(out), std::make_pair(1280, 960)); // twice, when no limit is known
    output.sixel_width = 1000;                             // xterm's default
    output.sixel_height = 1000;
    // Emptied so that sixel_size and the check of the start see only the second picture.
    out.clear();
    render_picture(output, source, TermGeometry{200, 60, 10, 20}, out);
    EXPECT_EQ(sixel_size(out), std::make_pair(640, 480));
    // At 640 x 480 the picture takes 64 x 24 cells. (200 - 64) / 2 = 68 columns are left over on
    // the left and (59 - 24) / 2 = 17 rows above, and the cursor counts from 1.
    EXPECT_EQ(out.rfind("\x1b[18;69H\x1bP", 0), 0u); // in the middle of the window
    graphics_output_close(output);
}

TEST(GraphicsPresent, EightBitSixelPicturesUseTheDacColoursExactly)
{
    // White with a small green patch, which a palette of chafa's own turns pale.
    std::vector<uint8_t> pixels(size_t(640) * 480, 1);
    // A patch of 28 x 25, only 700 of 307200 pixels, so a palette chosen by frequency could easily
    // blur it into the white.
    for (int y = 60; y < 85; ++y) {
        std::fill_n(&pixels[size_t(y) * 640 + 68], 28, uint8_t(2));
    }
    uint8_t dac[256][3] = {};
    dac[1][0] = dac[1][1] = dac[1][2] = 63;
    dac[2][0] = 44, dac[2][1] = 51, dac[2][2] = 17;
    Env env{"TERM=xterm-256color", "VIMBRAL_GRAPHICS=sixel"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), true);
    std::string out;
    FrameSource frame{pixels.data(), pixels.size(), 640, 480, 8, dac};
    render_picture(output, frame, TermGeometry{100, 32, 9, 19}, out);
    graphics_output_close(output);
    EXPECT_EQ(out.rfind("\x1b[3;15H\x1bP", 0), 0u);
    // Sixel colours are given in per cent, here after the 2 that stands for RGB: 44 / 63 is 70, 51
    // / 63 is 81 and 17 / 63 is 27.
    EXPECT_NE(out.find(";2;70;81;27#"), std::string::npos); // 44, 51, 17 of 63
    EXPECT_NE(out.find(";2;100;100;100#"), std::string::npos);
    // Registers count from 0, so a definition of number 2 would mean a third colour.
    EXPECT_EQ(out.find("#2;"), std::string::npos);        // no other colour
    EXPECT_EQ(sixel_size(out), std::make_pair(640, 480)); // pixel for pixel
}

TEST(GraphicsPresent, HiColorSixelPicturesGetAPaletteOfTheirOwnColours)
{
    // Black with a small patch of 22, 25, 8 (of 31): 71, 81, 25 per cent.
    std::vector<uint8_t> pixels(size_t(640) * 480 * 2, 0);
    for (int y = 60; y < 70; ++y) {
        for (int x = 68; x < 80; ++x) {
            // The word is 0x5B28, stored as 28 and then 5B.
            uint16_t word = 22 << 10 | 25 << 5 | 8;
            pixels[size_t(y * 640 + x) * 2] = uint8_t(word & 0xFF);
            pixels[size_t(y * 640 + x) * 2 + 1] = uint8_t(word >> 8);
        }
    }
    Env env{"TERM=xterm-256color", "VIMBRAL_GRAPHICS=sixel"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), true);
    std::string out;
    // A 16-bit frame carries its colours in its words and needs no DAC.
    render_picture(output, FrameSource{pixels.data(), pixels.size(), 640, 480, 16, nullptr},
                   TermGeometry{100, 32, 9, 19}, out);
    graphics_output_close(output);
    EXPECT_EQ(out.rfind("\x1b[3;15H\x1bP", 0), 0u);
    EXPECT_NE(out.find(";2;71;81;25#"), std::string::npos);
    EXPECT_NE(out.find(";2;0;0;0#"), std::string::npos);
    EXPECT_EQ(out.find("#2;"), std::string::npos); // two colours, two registers
}

TEST(GraphicsPresent, SymbolsFillTheFittedCellsRowByRowInTheMiddle)
{
    TestFrame frame;
    FrameSource source = frame.source(320, 200);
    // No setting is given, so blocks are chosen because nothing here speaks for pixels. COLORTERM
    // is what allows the 24-bit colours checked at the end.
    Env env{"TERM=xterm-256color", "COLORTERM=truecolor"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), false);
    std::string out;
    render_picture(output, source, TermGeometry{100, 30, 8, 16}, out);
    // A line feed could scroll the window or go back to the first column, so each row is placed by
    // a cursor move of its own.
    EXPECT_EQ(out.find('\n'), std::string::npos);
    // Blocks use all 30 rows, the last one included, unlike pictures in pixels.
    for (int row = 1; row <= 30; ++row) {
        std::string start = "\x1b[" + std::to_string(row) + ";11H"; // 80 of 100 columns
        EXPECT_NE(out.find(start), std::string::npos) << row;
    }
    EXPECT_NE(out.find("\x1b[38;2;"), std::string::npos); // 24-bit colours
    graphics_output_close(output);
}

TEST(GraphicsPresent, TheLinuxConsoleGetsOnlyGlyphsItsFontHas)
{
    TestFrame frame;
    FrameSource source = frame.source(320, 200);
    Env env{"TERM=linux"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), false);
    std::string out;
    render_picture(output, source, TermGeometry{80, 25, 8, 16}, out);
    graphics_output_close(output);
    // Space, upper and lower half, full block, left and right half.
    const std::set<std::string> allowed = {" ", "\u2580", "\u2584", "\u2588", "\u258c", "\u2590"};
    size_t i = 0;
    // Walks through the output one escape sequence or character at a time, so that each printed
    // glyph is compared whole.
    while (i < out.size()) {
        // Unsigned, as the bytes of block characters lie above 0x7F and would be negative in a
        // signed char.
        unsigned char b = out[i];
        if (b == 0x1b) {
            size_t end = out.find_first_of("mH", i); // SGR and the cursor home only
            // Must stop the test here: with npos, end + 1 would wrap to 0 and the loop would begin
            // again for ever.
            ASSERT_NE(end, std::string::npos);
            i = end + 1;
            continue;
        }
        if (b == '\n') {
            ++i;
            continue;
        }
        // The length of a UTF-8 character from its first byte. The block characters start with E2
        // and take three; a space takes one. A longer character is cut short and so fails the
        // lookup.
        size_t n = b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        ASSERT_TRUE(allowed.count(out.substr(i, n))) << "glyph " << out.substr(i, n);
        i += n;
    }
}

TEST(GraphicsPresent, KittyImagesCarryTheScaledPixelsAsTheyAre)
{
    // chafa must not scale again: the image it sends is the host's, colour for colour.
    TestFrame frame;
    // Three times 62 is wider than the 160 pixels of the window, so the factor is 2: 124 x 80.
    // That needs 15.5 columns, rounded up to 16, and leaves 2 black pixels on either side.
    FrameSource source = frame.source(62, 40);
    Env env{"TERM=xterm-kitty"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), false);
    std::string out;
    render_picture(output, source, TermGeometry{20, 10, 8, 16}, out);
    // Twice the frame (124 x 80) in 16 x 5 cells, black columns left and right.
    EXPECT_EQ(out.rfind("\x1b[3;3H", 0), 0u);
    // In kitty's protocol s and v are the image size in pixels, c and r the cells it covers. With
    // 128 x 80 pixels in 16 x 5 cells of 8 x 16, the terminal has nothing to scale.
    EXPECT_NE(out.find("s=128,v=80,c=16,r=5"), std::string::npos);
    std::string base64;
    for (size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at)) {
        size_t data = out.find(';', at), end = out.find("\x1b\\", at);
        // Without a semicolon of its own a sequence has no data; one found after end belongs to
        // later output.
        if (data != std::string::npos && data < end) {
            base64 += out.substr(data + 1, end - data - 1);
        }
        at = end;
    }
    gsize length = 0;
    guchar* pixels = g_base64_decode(base64.c_str(), &length);
    // 128 * 80 * 4 = 40960 bytes are expected. Stopping here on any other length keeps the loop
    // within both buffers.
    ASSERT_EQ(length, output.image.size());
    for (size_t i = 0; i < length; ++i) {
        if (i % 4 == 3) {
            ASSERT_GE(pixels[i], 240) << "pixel " << i / 4; // chafa's last column is 95% opaque
        } else {
            ASSERT_EQ(pixels[i], output.image[i]) << "byte " << i;
        }
    }
    // g_base64_decode hands over memory that the caller has to free.
    g_free(pixels);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 124; ++x) {
            // Skips the 2 black columns on the left; rows of the image are 128 pixels apart.
            const uint8_t* shown = &output.image[(size_t(y) * 128 + size_t(x + 2)) * 4];
            // Halving the position finds the frame pixel, as each one is drawn as a block of 2 x
            // 2.
            const uint8_t* level = frame.dac[frame.pixels[size_t(y / 2) * 62 + size_t(x / 2)]];
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(shown[c], level[c] << 2 | level[c] >> 4) << x << "," << y;
            }
        }
    }
    graphics_output_close(output);
}

// The text of Unicode blocks without the cursor moves that place the rows.
std::string without_moves(const std::string& out)
{
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) {
        // Finds the letter that ends a sequence such as ESC [ 15 ; 1 H by passing over the digits
        // and semicolons after the bracket.
        size_t end = out.find_first_not_of("0123456789;", i + 2);
        // Only sequences ending in H are dropped. Colour changes end in m and stay, so the
        // comparison covers colours as well as characters.
        if (out.compare(i, 2, "\x1b[") == 0 && end != std::string::npos && out[end] == 'H') {
            // Left on the H itself; the loop's own step goes past it.
            i = end;
        } else {
            text += out[i];
        }
    }
    return text;
}

TEST(GraphicsPresent, BlocksOfAPictureSmallerThanItsModeAreThoseOfThePictureAlone)
{
    // A 320 x 240 picture drawn at the top left of a 640 x 480 mode; chafa's
    // contrast lift for 16 colours must not see the black around it.
    std::vector<uint8_t> frame_pixels(size_t(640) * 480, 0), picture_pixels(size_t(320) * 240);
    uint8_t dac[256][3] = {};
    // Starts at 1, so that index 0 stays black for the surroundings.
    for (int i = 1; i < 256; ++i) {
        dac[i][0] = uint8_t(20 + i % 7 * 5), dac[i][1] = uint8_t(10 + i / 7 % 6 * 4);
        dac[i][2] = uint8_t(i % 3 * 9);
    }
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Gives 1 to 255, never 0: black occurs only outside the picture, which is how its
            // extent can be told from the frame.
            uint8_t p = uint8_t(1 + (x / 9 + y / 13 * 5) % 255);
            frame_pixels[size_t(y) * 640 + size_t(x)] =
                picture_pixels[size_t(y) * 320 + size_t(x)] = p;
        }
    }
    Env env{"TERM=xterm-16color", "VIMBRAL_GRAPHICS=symbols"};
    GraphicsOutput output;
    graphics_output_open(output, env.get(), false);
    std::string alone, drawn, cleared;
    // Half the mode in half the window: 320 x 240 in 40 x 15 cells has the same scale as 640 x 480
    // in 80 x 30, so the blocks should be identical.
    render_picture(output,
                   FrameSource{picture_pixels.data(), picture_pixels.size(), 320, 240, 8, dac},
                   TermGeometry{40, 15, 8, 16}, alone);
    graphics_output_close(output);
    // Opened anew, so that nothing kept from the first picture can influence the second.
    graphics_output_open(output, env.get(), false);
    render_picture(output, FrameSource{frame_pixels.data(), frame_pixels.size(), 640, 480, 8, dac},
                   TermGeometry{80, 30, 8, 16}, drawn);
    EXPECT_EQ(without_moves(drawn), without_moves(alone));
    // The picture stays at the top left, where it stands in the mode, and is not centred on its
    // own. Its 240 lines fill 15 rows of 16.
    EXPECT_EQ(drawn.rfind("\x1b[1;1H", 0), 0u);
    EXPECT_NE(drawn.find("\x1b[15;1H"), std::string::npos);
    EXPECT_EQ(drawn.find("\x1b[16;1H"), std::string::npos); // nothing below the picture

    // The picture taken away: its cells go black.
    std::fill(frame_pixels.begin(), frame_pixels.end(), uint8_t(0));
    // The same output is used on purpose: the frame is now black throughout, so only what was kept
    // from the picture before tells which cells to clear.
    render_picture(output, FrameSource{frame_pixels.data(), frame_pixels.size(), 640, 480, 8, dac},
                   TermGeometry{80, 30, 8, 16}, cleared);
    // Row 15, the picture's last, must be overwritten over its full width of 40 columns.
    EXPECT_NE(cleared.find("\x1b[15;1H" + std::string(40, ' ')), std::string::npos);
    graphics_output_close(output);
}
