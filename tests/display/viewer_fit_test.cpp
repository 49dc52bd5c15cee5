// The GIF viewer on pictures larger than every 256-colour mode (shown whole,
// reduced to fit) and on interlaced pictures (each row where it belongs).
#include "display/viewer.h"
#include "host/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "support/gif_encoder.h"
#include "support/show_fixture.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// Black, then the quarters' colours: red top left, green top right, blue
// bottom left, yellow bottom right, then greys.
const std::vector<Rgb> TABLE = {{0, 0, 0},     {252, 0, 0},  {0, 252, 0},     {0, 0, 252},
                                {252, 252, 0}, {64, 64, 64}, {128, 128, 128}, {192, 192, 192}};

std::vector<uint8_t> quarters(int w, int h)
{
    std::vector<uint8_t> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[size_t(y) * size_t(w) + size_t(x)] = uint8_t(1 + (x >= w / 2) + 2 * (y >= h / 2));
        }
    }
    return p;
}

std::string gif_of(int w, int h, const std::vector<uint8_t>& pixels, bool interlaced)
{
    GifPicture g;
    g.width = uint16_t(w);
    g.height = uint16_t(h);
    g.min_code_size = 3;
    g.global_table = TABLE;
    g.interlaced = interlaced;
    g.pixels = interlaced ? interlaced_order(pixels, w, h) : pixels;
    return encode_gif(g);
}

// The screen as it was while the key was awaited.
struct Seen {
    int width = 0, height = 0;
    std::string pixels; // one byte a pixel, rows from the top
    uint8_t dac[256][3] = {};
    int at(int x, int y) const { return uint8_t(pixels[size_t(y) * size_t(width) + size_t(x)]); }
};

class ViewerFitTest : public ShowTest {
  protected:
    Seen shown()
    {
        Seen seen;
        on_waits([&](int) {
            EXPECT_TRUE(video.graphics);
            EXPECT_EQ(video.bits, 8);
            seen.width = video.width;
            seen.height = video.height;
            seen.pixels.assign(video.vram.begin(),
                               video.vram.begin() + ptrdiff_t(video.width) * video.height);
            std::memcpy(seen.dac, video.dac, sizeof seen.dac);
        });
        EXPECT_EQ(show_gif("PIC.GIF"), 1);
        EXPECT_EQ(waits, 1);
        return seen;
    }
};

TEST_F(ViewerFitTest, LargerThanEveryModeIsShownWholeReduced)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint16_t> modes;
        uint16_t screen_w, screen_h;
        int fit_w, fit_h; // the reduced picture at the top left
    };
    const Case cases[] = {
        {"1200x900 into 800x600",
         1200,
         900,
         {0x100, 0x101, 0x103, 0x110, 0x113},
         800,
         600,
         800,
         600},
        {"640x480 into 640x400", 640, 480, {0x100, 0x110}, 640, 400, 533, 400},
        {"tall into 640x480", 300, 2000, {0x100, 0x101}, 640, 480, 72, 480},
        {"wide into 320x200", 4001, 99, {}, 320, 200, 320, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.modes);
        write_file("pic.gif", gif_of(c.width, c.height, quarters(c.width, c.height), false));
        Seen seen = shown();
        ASSERT_EQ(seen.width, c.screen_w);
        ASSERT_EQ(seen.height, c.screen_h);
        for (int i = 0; i < 8; ++i) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(seen.dac[i][k], TABLE[size_t(i)][size_t(k)] >> 2);
            }
        }
        // Each quarter in its colour, but for the pixels that mix two;
        // nothing beyond the reduced picture.
        int wrong = 0;
        for (int y = 0; y < c.screen_h; ++y) {
            for (int x = 0; x < c.screen_w; ++x) {
                int dx = 2 * x + 1 - c.fit_w, dy = 2 * y + 1 - c.fit_h; // from the middle
                int got = seen.at(x, y);
                if (x >= c.fit_w || y >= c.fit_h) {
                    wrong += got != 0;
                } else if (std::abs(dx) > 2 && std::abs(dy) > 2) {
                    wrong += got != 1 + (dx > 0) + 2 * (dy > 0);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ViewerFitTest, InterlacedPictureShowsAsTheSameInOrder)
{
    struct Case {
        int width, height;
        std::vector<uint16_t> modes;
    };
    const Case cases[] = {
        {320, 200, {}},              // as it is
        {100, 37, {}},               // smaller than the screen
        {640, 450, {0x100, 0x101}},  // as it is, in 640x480
        {640, 480, {0x100}},         // larger than 640x400: reduced
        {1200, 901, {0x100, 0x101}}, // reduced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<uint8_t> pixels = test_pixels(c.width, c.height, 8, c.height);
        offer(c.modes);
        write_file("pic.gif", gif_of(c.width, c.height, pixels, false));
        Seen in_order = shown();
        offer(c.modes);
        write_file("pic.gif", gif_of(c.width, c.height, pixels, true));
        Seen interlaced = shown();
        EXPECT_FALSE(in_order.pixels.empty());
        EXPECT_TRUE(interlaced.pixels == in_order.pixels);
    }
}

TEST_F(ViewerFitTest, AKeyWhileReducingEndsTheShowingAtOnce)
{
    offer({0x100});
    write_file("pic.gif", gif_of(1000, 800, quarters(1000, 800), true));
    std::string before = screen_now().cells;
    headless_key('x');
    on_waits([](int) { ADD_FAILURE() << "a key was awaited"; });
    EXPECT_EQ(show_gif("PIC.GIF"), 1);
    EXPECT_TRUE(keyboard_empty());
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(screen_now().cells, before);
}

} // namespace
