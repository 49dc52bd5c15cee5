/*
 * Shows GIF pictures on the headless screen and checks them from a callback given to on_waits,
 * which runs while the viewer waits for a key. Pixels and palette are compared there, because once
 * show_gif returns, the text screen is expected back cell for cell. The waits count tells a
 * finished drawing, which waits for one key, from one that a key cut short. Without giflib a
 * single skipped test takes the place of them all.
 */
#include "display/viewer.h"
#include "host/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "support/show_fixture.h"
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifndef HAVE_GIFLIB
// Built only where the fixture tests are not: googletest rejects TEST and TEST_F under one suite
// name, and the preprocessor branch keeps the two apart.
TEST(ViewerTest, NeedsGiflib)
{
    GTEST_SKIP() << "giflib is not installed: the test pictures are written with it";
}
#else
#include "support/giflib_writer.h"

namespace {

using PixelFn = GifPixelFn;

// Gives 1 to 251, never 0, so a pixel left undrawn on a blank screen cannot pass for a drawn one.
// Pixel (100, 0) is 300 % 251 + 1 = 50.
uint8_t pattern(int x, int y)
{
    return uint8_t((x * 3 + y * 5) % 251 + 1);
}

class ViewerTest : public ShowTest {
  protected:
    // How many screen pixels differ from the picture drawn from the top-left
    // corner (palette colour 0 beyond it).
    static int wrong_pixels(int width, int height, const PixelFn& pixel)
    {
        int wrong = 0;
        for (int y = 0; y < video.height; ++y) {
            for (int x = 0; x < video.width; ++x) {
                uint16_t want = x < width && y < height ? pixel(x, y) : 0;
                wrong += headless_pixel(x, y) != want;
            }
        }
        // Nothing is drawn past the screen's last pixel either.
        size_t end = size_t(video.width) * video.height;
        // Goes half a screen further, counting one byte per pixel, which holds for the 8-bit modes
        // used here. At 640x400 that is 128000 bytes, enough to catch the 80 clipped rows (51200
        // bytes) of a 640x480 picture.
        for (size_t i = end; i < end + 2 * size_t(video.width) * video.height / 4; ++i) {
            wrong += video.vram[i] != 0;
        }
        return wrong;
    }
};

TEST_F(ViewerTest, ShownInTheModeItsSizeAsksClippedAtRightAndBottom)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint16_t> modes;
        uint16_t screen_w, screen_h;
    };
    const std::vector<uint16_t> all = VideoConfig{}.modes;
    // A picture larger than the largest 256-colour mode is reduced to fit
    // (ViewerFitTest): 800x600 holds the 640x480 one here.
    const Case cases[] = {
        {"320x200 in mode 13h", 320, 200, all, 320, 200},
        {"640x480 in 640x480", 640, 480, all, 640, 480},
        {"640x480 in 640x400 without 640x480", 640, 480, {0x100, 0x103, 0x110}, 640, 400},
        {"smaller than the screen", 100, 50, all, 320, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.modes);
        ASSERT_TRUE(write_giflib_gif(host("pic.gif").string(), c.width, c.height, pattern));
        std::string before = screen_now().cells;
        on_waits([&](int) {
            EXPECT_TRUE(video.graphics);
            EXPECT_EQ(video.bits, 8);
            EXPECT_EQ(video.width, c.screen_w);
            EXPECT_EQ(video.height, c.screen_h);
            EXPECT_EQ(wrong_pixels(c.width, c.height, pattern), 0);
            int wrong_dac = 0;
            for (int i = 0; i < 256; ++i) {
                GifColorType e = giflib_palette_entry(i);
                // The DAC holds 6-bit levels, so 255 in the file becomes 63. An entry counts once,
                // however many of its channels differ.
                wrong_dac += video.dac[i][0] != e.Red >> 2 || video.dac[i][1] != e.Green >> 2 ||
                             video.dac[i][2] != e.Blue >> 2;
            }
            EXPECT_EQ(wrong_dac, 0);
        });
        EXPECT_EQ(show_gif("PIC.GIF"), 1);
        EXPECT_EQ(waits, 1) << "one key after a complete drawing";
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before);
    }
}

TEST_F(ViewerTest, ARealPictureMatchesGiflib)
{
    REQUIRE_CORPUS();
    ASSERT_TRUE(copy_corpus("gif/hopper.gif", "hopper.gif"));
    int error = 0;
    GifFileType* gif = DGifOpenFileName(host("hopper.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // This refers to giflib's own storage, so the file may be closed only after show_gif has run
    // the checks below.
    const SavedImage& image = gif->SavedImages[0];
    int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
    // A picture's own colour table takes precedence over the file's global one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    PixelFn reference = [&](int x, int y) { return image.RasterBits[y * w + x]; };
    on_waits([&](int) {
        EXPECT_EQ(video.width, 320);
        EXPECT_EQ(wrong_pixels(w, h, reference), 0);
        int wrong_dac = 0;
        // The table may hold fewer than 256 colours, and entries beyond it have no reference to
        // compare with.
        for (int i = 0; i < map->ColorCount; ++i) {
            wrong_dac += video.dac[i][0] != map->Colors[i].Red >> 2 ||
                         video.dac[i][1] != map->Colors[i].Green >> 2 ||
                         video.dac[i][2] != map->Colors[i].Blue >> 2;
        }
        EXPECT_EQ(wrong_dac, 0);
    });
    EXPECT_EQ(show_gif("HOPPER.GIF"), 1);
    EXPECT_EQ(waits, 1);
    DGifCloseFile(gif, &error);
}

TEST_F(ViewerTest, AKeyWhileDrawingEndsTheShowingAtOnce)
{
    ASSERT_TRUE(write_giflib_gif(host("pic.gif").string(), 640, 480, pattern));
    std::string before = screen_now().cells;
    // Queued before the showing starts, so the key is already waiting when drawing begins.
    headless_key('x');
    on_waits([](int) { ADD_FAILURE() << "a key was awaited"; });
    EXPECT_EQ(show_gif("PIC.GIF"), 1);
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(keyboard_empty()) << "the key is taken";
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(screen_now().cells, before);
}

TEST_F(ViewerTest, FailuresShowTheirMessageInTextMode)
{
    ASSERT_TRUE(write_giflib_gif(host("good.gif").string(), 640, 480, pattern));
    std::string good = read_file("good.gif");
    write_file("junk.gif", "PNG and not a GIF at all");
    // Half of the file keeps the GIF header, so it is accepted as a GIF and fails later, in its
    // data. Its expected result is therefore 1, while the two names refused at the start give 0.
    write_file("cut.gif", good.substr(0, good.size() / 2));
    struct Case {
        const char* name;
        const char* message;
        int result;
    };
    const Case cases[] = {
        {"NONE.GIF", "Cannot open GIF NONE.GIF", 0},
        {"JUNK.GIF", "Not a GIF file:JUNK.GIF", 0},
        {"CUT.GIF", "Can't read GIF file", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = screen_now().cells;
        on_waits([&](int) {
            EXPECT_FALSE(video.graphics);
            EXPECT_NE(headless_screen().find(c.message), std::string::npos) << headless_screen();
        });
        EXPECT_EQ(show_gif(c.name), c.result);
        EXPECT_EQ(waits, 1) << "the message's key only";
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before);
    }
}

} // namespace
#endif
