// Pictures scaled for the terminal: the area filter against a reference in
// floating point, and a page of contact sheet labels against its own Targa
// file reduced the same way.
#include "display/contact_sheet.h"
#include "graphics/frame_buffer.h"
#include "graphics/label_font.h"
#include "host/graphics_present.h"
#include "host/picture_scale.h"
#include "platform/video.h"
#include "store/group_store.h"
#include "support/machine.h"
#include "support/targa_reader.h"
#include "targa/targa.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>

namespace {

// RGB pixels (3 bytes each) reduced or enlarged to width x height by
// integrating over the area each output pixel covers.
std::vector<double> reference_scale(const uint8_t* rgb, int source_width, int source_height,
                                    int width, int height)
{
    // Three doubles per output pixel, row by row and left unrounded, so each caller sets its own
    // tolerance for rounding.
    std::vector<double> out(size_t(width) * size_t(height) * 3);
    // Source pixels per output pixel: above 1 when reducing, below 1 when enlarging, where several
    // output pixels then lie within one source pixel.
    double step_x = double(source_width) / width, step_y = double(source_height) / height;
    for (int y = 0; y < height; ++y) {
        double top = y * step_y, bottom = top + step_y;
        for (int x = 0; x < width; ++x) {
            double left = x * step_x, right = left + step_x;
            double sum[3] = {};
            // Starts at the source row that holds the top edge and stops at the first one wholly
            // below the bottom edge. The source_height bound matters when rounding puts the last
            // bottom edge a hair past the picture.
            for (int sy = int(top); sy < source_height && sy < bottom; ++sy) {
                // The part of the source row that lies inside the output row. With 23 rows reduced
                // to 5 the step is 4.6, so output row 1 spans 4.6 to 9.2: row 4 counts 0.4, rows 5
                // to 8 count 1 each and row 9 counts 0.2, together 4.6.
                double cover_y = std::min(bottom, sy + 1.0) - std::max(top, double(sy));
                for (int sx = int(left); sx < source_width && sx < right; ++sx) {
                    double cover =
                        cover_y * (std::min(right, sx + 1.0) - std::max(left, double(sx)));
                    for (int c = 0; c < 3; ++c) {
                        sum[c] +=
                            cover *
                            rgb[(size_t(sy) * size_t(source_width) + size_t(sx)) * 3 + size_t(c)];
                    }
                }
            }
            // The weights of one output pixel add up to step_x * step_y, so dividing by that turns
            // the sum into a mean.
            for (int c = 0; c < 3; ++c) {
                out[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                    sum[c] / (step_x * step_y);
            }
        }
    }
    return out;
}

} // namespace

TEST(PictureScale, TheAreaFilterGivesTheMeanOfTheCoveredArea)
{
    // Both sizes are prime, so in a reduction such as 30 x 20 or 7 x 5 the pixel edges inside the
    // picture fall within source pixels and partial cover is exercised.
    const int W = 37, H = 23;
    std::vector<uint8_t> rgba(size_t(W) * H * 4), rgb;
    // A fixed seed gives the same picture on every run, so a failing pixel can be reproduced.
    std::mt19937 random(5);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = i % 4 == 3 ? 0 : uint8_t(random()); // alpha plays no part
        if (i % 4 != 3) {
            rgb.push_back(rgba[i]);
        }
    }
    // In turn: unchanged, whole factors (111 x 46), uneven enlargement (44 x 55), a slight and a
    // strong reduction, the mean of the whole picture, and a reduction in height alone.
    for (auto [width, height] : {std::pair{W, H},
                                 {W * 3, H * 2},
                                 {W * 6 / 5, H * 12 / 5},
                                 {30, 20},
                                 {7, 5},
                                 {1, 1},
                                 {W, 1}}) {
        // Rows are two pixels longer than the picture and prefilled with 77, so the stride differs
        // from the width and a write past the end of a row shows up.
        std::vector<uint8_t> out(size_t(width + 2) * height * 4, 77);
        area_scale(rgba.data(), W, H, out.data(), size_t(width + 2) * 4, width, height);
        std::vector<double> want = reference_scale(rgb.data(), W, H, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* got = &out[(size_t(y) * (width + 2) + size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Rounding to the nearest integer is off by at most 0.5; the 1e-9 absorbs
                    // floating point error in the reference.
                    ASSERT_NEAR(got[c], want[(size_t(y) * width + x) * 3 + size_t(c)], 0.5 + 1e-9)
                        << width << "x" << height << " at " << x << "," << y;
                }
                // The source alpha is 0 throughout, so an opaque result shows that it is not
                // carried over.
                ASSERT_EQ(got[3], 255);
            }
            ASSERT_EQ(out[(size_t(y) * (width + 2) + size_t(width)) * 4], 77) << "past the row";
        }
    }
}

TEST(PictureScale, WholeFactorsWhereTheyFitElseAsLargeAsFits)
{
    struct Case {
        int frame_width, frame_height, box_width, box_height;
        int width, height;
    };
    // Fractions of a pixel are dropped: 639 * 3 / 4 is 479.25 and gives 479, and a height of 2
    // allows a width of 2.67, which gives 2.
    const Case CASES[] = {
        {640, 480, 640, 480, 640, 480},     // as it is
        {640, 480, 1279, 2000, 640, 480},   // not 1.99 times
        {640, 480, 1920, 1440, 1920, 1440}, // three times
        {640, 480, 639, 480, 639, 479},     // reduced, 4:3 kept
        {640, 480, 720, 456, 608, 456},
        {320, 200, 660, 500, 640, 480}, // shown 4:3: 320 x 240, twice
        {320, 200, 300, 300, 300, 225},
        {1280, 1024, 1400, 1100, 1280, 1024}, // 5:4 stays 5:4
        {1024, 768, 3, 2, 2, 2},
    };
    for (const Case& c : CASES) {
        int width = 0, height = 0;
        picture_size(c.frame_width, c.frame_height, c.box_width, c.box_height, &width, &height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(c.width, c.height))
            << c.frame_width << "x" << c.frame_height << " in " << c.box_width << "x"
            << c.box_height;
    }
}

// A picture a few pixels larger than its box is shown as it is, its edges
// left out evenly; more than CUT_PERCENT a side, it is reduced as before.
TEST(PictureScale, AFewPixelsTooLargeIsCutAtTheEdgesNotReduced)
{
    struct Case {
        const char* what;
        int frame_width, frame_height, box_width, box_height;
        PictureFit fit;
    };
    // The limit is tested from both sides. 3 % of 480 is 14.4 rows: a box of 452 cuts 14 a side
    // and passes, while 451 would cut 14.5 and reduces the picture. Across, 3 % of 640 is 19.2:
    // 602 cuts 19, while 601 would cut 19.5.
    const Case CASES[] = {
        {"4 rows short", 640, 480, 640, 476, {640, 480, 640, 476, 0, 2}},
        {"4 columns short", 640, 480, 636, 480, {640, 480, 636, 480, 2, 0}},
        {"xterm at 80 x 25", 640, 480, 720, 456, {640, 480, 640, 456, 0, 12}},
        {"3 % a side both ways", 640, 480, 602, 452, {640, 480, 602, 452, 19, 14}},
        {"an odd difference: the one over at the end",
         640,
         480,
         640,
         475,
         {640, 480, 640, 475, 0, 2}},
        {"a 16:10 mode at its 4:3 size", 640, 400, 640, 470, {640, 480, 640, 470, 0, 5}},
        {"1280 x 1024, 24 rows short", 1280, 1024, 1400, 1000, {1280, 1024, 1280, 1000, 0, 12}},
        {"fits: as it is", 640, 480, 640, 480, {640, 480, 640, 480, 0, 0}},
        {"just over 3 % down: reduced", 640, 480, 720, 451, {601, 451, 601, 451, 0, 0}},
        {"just over 3 % across: reduced", 640, 480, 601, 480, {601, 450, 601, 450, 0, 0}},
        {"800 x 600 at 80 x 25: reduced", 800, 600, 720, 456, {608, 456, 608, 456, 0, 0}},
        {"room for twice: enlarged", 640, 480, 1280, 960, {1280, 960, 1280, 960, 0, 0}},
    };
    for (const Case& c : CASES) {
        PictureFit got = fit_picture_in(c.frame_width, c.frame_height, c.box_width, c.box_height);
        const PictureFit& want = c.fit;
        EXPECT_EQ(std::tie(got.width, got.height, got.visible_width, got.visible_height,
                           got.cut_left, got.cut_top),
                  std::tie(want.width, want.height, want.visible_width, want.visible_height,
                           want.cut_left, want.cut_top))
            << c.what;
    }
}

namespace {

constexpr int BOX_INDEX = 5, TEXT_INDEX = 9; // the grey page's box and label colours

// The two group colours differ by 160, 120 and 130 in their channels, far enough apart for a label
// pixel to stay measurable after it is averaged with the box around it.
class LabelPageTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        targa_output_to_out(root);
        set_group_colours({40, 220, 90}, {200, 100, 220});
    }

    // Label boxes as the contact sheet draws them, at offsets that meet the
    // scaled pixel grid at different phases.
    static void paint_labels()
    {
        set_grey_mode(0x101);
        const char* LABELS[] = {"NONE", "CHI.GIF", "320*240", "HOPPER.JPG", "FLOWER.JPG"};
        int n = 0;
        for (int y : {3, 58, 119, 230, 351, 440}) {
            for (int x : {2, 131, 263, 397, 520}) {
                const char* label = LABELS[n++ % 5];
                // The box is 6 wider than its label. The label starts 3 to 5 pixels in, so 1 to 3
                // pixels of box remain on its right.
                fill_box8(int16_t(x), int16_t(y), int16_t(label_width(label) + 6), 12, BOX_INDEX);
                // n has already moved on to the next label here. Five labels over five columns
                // give each column the same text in every row, while n % 3 and n % 2 shift it from
                // row to row.
                draw_label8(int16_t(x + 3 + n % 3), int16_t(y + 2 + n % 2), TEXT_INDEX, label);
            }
        }
    }
};

} // namespace

TEST_F(LabelPageTest, EveryLabelPixelSurvivesScalingAsInTheTargaFile)
{
    REQUIRE_IMAGE_READER();
    paint_labels();
    // The file is written from the page just painted, so painting has to come first.
    ASSERT_TRUE(write_targa_grey());
    ReadImage page = read_image(host("out/vl00.tga").string());
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(std::make_pair(page.width, page.height), std::make_pair(640, 480));
    const uint8_t* text = group.text_color;

    struct Case {
        const char* what;
        const char* setting;
        TermGeometry terminal;
        bool cut;
    };
    // The 80 x 25 case matches the 720 x 456 box of the fit test: 80 * 9 is 720, and 456 is 24
    // rows of 19, one fewer than the terminal has.
    const Case CASES[] = {
        {"xterm at 80 x 25: as it is, 12 rows left out top and bottom",
         "VIMBRAL_GRAPHICS=sixel",
         {80, 25, 9, 19},
         true},
        {"xterm at 120 x 40: as it is", "VIMBRAL_GRAPHICS=sixel", {120, 40, 9, 19}, false},
        {"xterm at 200 x 60: doubled", "VIMBRAL_GRAPHICS=sixel", {200, 60, 9, 19}, false},
        {"kitty at 120 x 40", "VIMBRAL_GRAPHICS=kitty", {120, 40, 10, 21}, false},
        {"a small window: reduced to a third", "VIMBRAL_GRAPHICS=kitty", {30, 10, 8, 18}, false},
        {"xterm at 80 x 24: reduced", "VIMBRAL_GRAPHICS=sixel", {80, 24, 9, 19}, false},
    };
    // Holds a pointer into video memory, so the page must stay as painted until the last case is
    // done.
    FrameSource frame{video.vram.data(), video.vram.size(), video.width,
                      video.height,      video.bits,        video.dac};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // An environment block ending in a null pointer, built for each case so that its own
        // setting selects the graphics protocol.
        char* environment[] = {const_cast<char*>("TERM=xterm-256color"),
                               const_cast<char*>(c.setting), nullptr};
        GraphicsOutput output;
        graphics_output_open(output, environment, false);
        PicturePlace place = place_picture(output, frame, c.terminal);
        compose_picture(output, frame, place);
        EXPECT_EQ(place.height < place.shown_height, c.cut);
        // The reference covers the whole picture at its shown size, before any cut, so lookups in
        // it must add the cut offsets.
        std::vector<double> want = reference_scale(page.rgb.data(), page.width, page.height,
                                                   place.shown_width, place.shown_height);
        // The picture sits at left, top inside a composed image of its own width, with 4 bytes per
        // pixel.
        auto shown = [&](int x, int y) {
            return &output.image[(size_t(place.top + y) * size_t(place.image_width) +
                                  size_t(place.left + x)) *
                                 4];
        };
        auto wanted = [&](int x, int y, int c) {
            size_t at =
                size_t(place.cut_top + y) * size_t(place.shown_width) + size_t(place.cut_left + x);
            return want[at * 3 + size_t(c)];
        };
        // The screen's colours are the file's at the DAC's 6 bits.
        for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    // Six bits give 64 levels, about 4 apart on a scale of 255; the other 0.5
                    // allows for the filter's rounding.
                    ASSERT_NEAR(shown(x, y)[c], wanted(x, y, c), 4.5)
                        << "pixel " << x << "," << y << " of " << place.width << "x"
                        << place.height;
                }
            }
        }
        // Every label pixel the window shows moves the shown pixel over its
        // middle towards the label colour: none is dropped.
        int label_pixels = 0;
        // Goes through the page's pixels rather than the shown ones, so a label pixel skipped by a
        // reduction cannot go unnoticed.
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                const uint8_t* p = &page.rgb[(size_t(y) * 640 + size_t(x)) * 3];
                // Maps the middle of the page pixel, not its corner. Doubled, x = 10 gives 10.5 *
                // 2 = 21. With 12 rows cut at the top, y = 5 gives 5 - 12 = -7, which is outside
                // the window and skipped below.
                int sx = int((x + 0.5) * place.shown_width / 640) - place.cut_left;
                int sy = int((y + 0.5) * place.shown_height / 480) - place.cut_top;
                if (!std::equal(p, p + 3, text) || sx < 0 || sy < 0 || sx >= place.width ||
                    sy >= place.height) {
                    continue;
                }
                ++label_pixels;
                const uint8_t* s = shown(sx, sy);
                double towards = 0;
                for (int k = 0; k < 3; ++k) {
                    // Projects the shown pixel's distance from the box colour onto the line from
                    // box to label colour. Pure box gives 0 and pure label 160² + 120² + 130² =
                    // 56900, so the 1000 required below is just under 2 % of the way.
                    towards += (group.box_color[k] - s[k]) * (group.box_color[k] - text[k]);
                }
                ASSERT_GT(towards, 1000) << "label pixel " << x << "," << y << " lost";
            }
        }
        // Keeps the loop from passing without having compared anything, as it would if no page
        // pixel matched the label colour.
        EXPECT_GT(label_pixels, 1000);
        graphics_output_close(output);
    }
}
