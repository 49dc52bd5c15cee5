// A JPEG on screen: upright whatever way it was stored, whole (reduced to
// fit) when it is larger than every mode it may have, in its own colours
// when it is CMYK.
#include "display/viewer.h"
#include "graphics/colour_pack.h"
#include "host/headless.h"
#include "platform/video.h"
#include "readers/jpeg.h"
#include "readers/row_layout.h"
#include "support/exif_segment.h"
#include "support/jpeg_reference.h"
#include "support/show_fixture.h"
#include <cmath>
#include <string>
#include <vector>

namespace {

// The screen while the key was awaited, each pixel as 8-bit red, green,
// blue (through the DAC in 256-colour modes) and as stored.
struct Seen {
    int width = 0, height = 0, bits = 0;
    // Row after row, pixel (x, y) at y * width + x: a palette index in 256-colour modes, a 5:5:5
    // word in HiColor.
    std::vector<uint16_t> raw;
    std::vector<Rgb> rgb;
};

class JpegWholeTest : public ShowTest {
  protected:
    // Shows PIC.JPG, which the caller has written after choosing the modes, and copies the screen
    // from inside the wait for a key, while the picture is still up. Pixels are appended, so a
    // second wait would double them; the check of waits catches that. With no wait at all the
    // result stays empty with bits 0, which is why callers assert bits before they index the
    // pixels.
    Seen shown()
    {
        Seen seen;
        on_waits([&](int) {
            seen.width = video.width;
            seen.height = video.height;
            seen.bits = video.bits;
            for (int y = 0; y < video.height; ++y) {
                for (int x = 0; x < video.width; ++x) {
                    uint16_t p = headless_pixel(x, y);
                    seen.raw.push_back(p);
                    if (video.bits == 16) {
                        seen.rgb.push_back({uint8_t(red_of_rgb555(p)), uint8_t(green_of_rgb555(p)),
                                            uint8_t(blue_of_rgb555(p))});
                    } else {
                        // The DAC holds 6-bit levels, so full brightness becomes 63 << 2 = 252,
                        // not 255.
                        seen.rgb.push_back({uint8_t(video.dac[p][0] << 2),
                                            uint8_t(video.dac[p][1] << 2),
                                            uint8_t(video.dac[p][2] << 2)});
                    }
                }
            }
        });
        EXPECT_EQ(show_jpeg("PIC.JPG"), 1);
        EXPECT_EQ(waits, 1);
        return seen;
    }
};

const std::vector<uint16_t> NO_HICOLOR = {0x100, 0x101, 0x103};
const std::vector<uint16_t> UP_TO_800X600 = {0x100, 0x101, 0x103, 0x110, 0x113};

// Red grows with x and green with y, so a picture mirrored or turned the wrong way cannot match.
// Over 160 x 100 red reaches 238 and green 198; blue falls, and wraps in the far corner (255 - 159
// - 99 = -3 becomes 253).
uint8_t slope(int x, int y, int c)
{
    return uint8_t(c == 0 ? x * 3 / 2 : c == 1 ? y * 2 : 255 - x - y);
}

// Stored rows of the library's decoding, drawn where they belong upright:
// HiColor from the RGB samples, 256 colours from the library's quantizing.
TEST_F(JpegWholeTest, TurnedPicturesAreDrawnUpright)
{
    // Unequal sides make swapped width and height visible, and the picture is small enough to be
    // shown unreduced either way up.
    const int sw = 160, sh = 100;
    std::string plain = encode_jpeg(sw, sh, 3, 90, false, slope, {1, 1});
    for (uint8_t orientation = 1; orientation <= 8; ++orientation) {
        std::string bytes = with_app1(plain, exif_payload(orientation, orientation > 4));
        write_file("pic.jpg", bytes);
        // Exif orientations 5 to 8 exchange rows and columns, so the upright picture is 100 x 160.
        // These sides serve only the failure message; the places come from upright_place().
        bool sideways = orientation >= 5;
        int uw = sideways ? sh : sw, uh = sideways ? sw : sh;
        for (bool hicolor : {true, false}) {
            SCOPED_TRACE(std::to_string(orientation) + (hicolor ? " HiColor" : " 256 colours"));
            offer(hicolor ? VideoConfig{}.modes : NO_HICOLOR);
            Seen seen = shown();
            ASSERT_EQ(seen.bits, hicolor ? 16 : 8);
            // Zero everywhere at first, so the screen around the picture is checked as well.
            std::vector<int> want(size_t(seen.width) * size_t(seen.height), 0);
            if (hicolor) {
                JpegSamples s = jpeg_samples(bytes);
                for (int y = 0; y < sh; ++y) {
                    for (int x = 0; x < sw; ++x) {
                        // With orientation 6, for example, the stored top-left pixel (0, 0)
                        // belongs at the top right, (99, 0), and the stored first row becomes the
                        // right-hand column.
                        PixelPlace p = upright_place(orientation, sw, sh, x, y);
                        const uint8_t* v = s.at(x, y);
                        want[size_t(p.y) * seen.width + size_t(p.x)] =
                            pack_rgb555(v[0], v[1], v[2]);
                    }
                }
            } else {
                JpegReference q = jpeg_reference(bytes);
                for (int y = 0; y < sh; ++y) {
                    for (int x = 0; x < sw; ++x) {
                        PixelPlace p = upright_place(orientation, sw, sh, x, y);
                        // The quantized rows are in stored order and only their places are turned.
                        // Dithering depends on the order of the pixels, so quantizing an already
                        // upright picture would give other indexes.
                        want[size_t(p.y) * seen.width + size_t(p.x)] = q.rows[size_t(y)][size_t(x)];
                    }
                }
            }
            int wrong = 0;
            for (size_t i = 0; i < want.size(); ++i) {
                wrong += seen.raw[i] != want[i];
            }
            EXPECT_EQ(wrong, 0) << "upright " << uw << "x" << uh;
        }
    }
}

// The mean over each w x h cell of the picture, in doubles: the reduction
// as it should be, within the roundings.
std::vector<double> area_average(const JpegSamples& s, uint8_t orientation, int w, int h)
{
    bool sideways = orientation >= 5;
    int uw = sideways ? s.height : s.width, uh = sideways ? s.width : s.height;
    int ch = s.components;
    // Turned upright first, since w and h are the sides of the upright picture; the channels of a
    // pixel lie side by side.
    std::vector<double> upright(size_t(uw) * size_t(uh) * size_t(ch));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            PixelPlace p = upright_place(orientation, s.width, s.height, x, y);
            for (int c = 0; c < ch; ++c) {
                upright[(size_t(p.y) * size_t(uw) + size_t(p.x)) * size_t(ch) + size_t(c)] =
                    s.at(x, y)[c];
            }
        }
    }
    // Shrinks one direction from n to out pixels: along rows when across is true, down columns
    // otherwise. lines counts the rows or columns that are left as they are.
    auto reduce = [ch](const std::vector<double>& in, int n, int lines, int out, bool across) {
        std::vector<double> r(size_t(out) * size_t(lines) * size_t(ch), 0.0);
        double step = double(n) / out;
        for (int line = 0; line < lines; ++line) {
            for (int o = 0; o < out; ++o) {
                // Each output pixel covers step input pixels, the ones at its ends perhaps only in
                // part. From 1600 to 533 step is about 3.002, so output 0 takes pixels 0 to 2
                // whole and about 0.002 of pixel 3. The test against n guards the last output,
                // whose end may be rounded past the input.
                for (int i = int(o * step); i < n && i < (o + 1) * step; ++i) {
                    double part =
                        std::min<double>(i + 1, (o + 1) * step) - std::max<double>(i, o * step);
                    for (int c = 0; c < ch; ++c) {
                        // Going down, a row holds lines pixels, so neighbours in the column are
                        // that far apart.
                        size_t from = across ? (size_t(line) * n + i) : (size_t(i) * lines + line);
                        size_t to = across ? (size_t(line) * out + o) : (size_t(o) * lines + line);
                        r[to * size_t(ch) + size_t(c)] +=
                            in[from * size_t(ch) + size_t(c)] * part / step;
                    }
                }
            }
        }
        return r;
    };
    // The width goes first, so the second pass works on columns of a picture already w wide.
    return reduce(reduce(upright, uw, uh, w, true), uh, w, h, false);
}

TEST_F(JpegWholeTest, LargerThanEveryModeIsShownWholeReduced)
{
    struct Case {
        const char* what;
        int width, height, channels; // stored
        uint8_t orientation;
        std::vector<uint16_t> modes;
        int bits, fit_w, fit_h;
        // Mean difference of a channel, 8-bit levels: 5:5:5 words drop the
        // low three bits (3.5 on average).
        double tolerance;
    };
    // The fitted sides keep the proportions: 2400 x 1600 divided by 3 is 800 x 533, 2000 x 1500
    // divided by 2.5 is 800 x 600, and 4400 x 1100 divided by 5.5 is 800 x 200. The turned case is
    // stored 1600 x 2400 and must fit as 2400 x 1600.
    const Case cases[] = {
        {"colour in HiColor", 2400, 1600, 3, 1, UP_TO_800X600, 16, 800, 533, 5},
        {"colour quantized", 2400, 1600, 3, 1, NO_HICOLOR, 8, 800, 533, 5},
        {"grey", 2000, 1500, 1, 1, NO_HICOLOR, 8, 800, 600, 2},
        {"stored turned", 1600, 2400, 3, 6, UP_TO_800X600, 16, 800, 533, 5},
        {"wider than 4000", 4400, 1100, 3, 1, UP_TO_800X600, 16, 800, 200, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes =
            encode_jpeg(c.width, c.height, c.channels, 90, false, [&](int x, int y, int ch) {
                return uint8_t((x / 9 + y / 7 * (ch + 1)) & 0xFF);
            });
        if (c.orientation != 1) {
            bytes = with_app1(bytes, exif_payload(c.orientation, false));
        }
        write_file("pic.jpg", bytes);
        offer(c.modes);
        Seen seen = shown();
        ASSERT_EQ(seen.bits, c.bits);
        ASSERT_EQ(seen.width, 800);
        std::vector<double> want =
            area_average(jpeg_samples(bytes), c.orientation, c.fit_w, c.fit_h);
        int outside = 0;
        for (int y = 0; y < seen.height; ++y) {
            for (int x = 0; x < seen.width; ++x) {
                // A picture 533 rows high leaves the rows from 533 down, which must hold zeros.
                if (x >= c.fit_w || y >= c.fit_h) {
                    outside += seen.raw[size_t(y) * size_t(seen.width) + size_t(x)] != 0;
                }
            }
        }
        EXPECT_EQ(outside, 0);
        // Means of 4 x 4 squares, where the dithering evens out.
        double off = 0;
        int squares = 0;
        // Only whole squares count: with 533 rows the last square starts at 528 and row 532 is
        // left out.
        for (int y = 0; y + 4 <= c.fit_h; y += 4) {
            for (int x = 0; x + 4 <= c.fit_w; x += 4, ++squares) {
                for (int k = 0; k < 3; ++k) {
                    double got = 0, expected = 0;
                    for (int v = y; v < y + 4; ++v) {
                        for (int u = x; u < x + 4; ++u) {
                            got += seen.rgb[size_t(v) * size_t(seen.width) + size_t(u)][size_t(k)];
                            size_t j = size_t(v) * size_t(c.fit_w) + size_t(u);
                            // A grey picture's one channel is compared with red, green and blue
                            // alike, so a tint on the screen counts as a difference.
                            expected +=
                                want[j * size_t(c.channels) + size_t(c.channels == 1 ? 0 : k)];
                        }
                    }
                    // The difference is taken between sums of 16 pixels, not pixel by pixel, so
                    // dithering errors of opposite sign cancel first.
                    off += std::fabs(got - expected) / 16;
                }
            }
        }
        EXPECT_LT(off / (3.0 * squares), c.tolerance);
    }
}

TEST_F(JpegWholeTest, CmykPictureIsShownInItsColours)
{
    REQUIRE_CORPUS();
    for (bool hicolor : {true, false}) {
        SCOPED_TRACE(hicolor ? "HiColor" : "256 colours");
        // The CMYK picture is judged against its RGB twin shown in the same kind of mode, so both
        // have gone through the same loss of colour depth.
        Seen seen[2];
        const char* files[] = {"jpeg/pil_sample_cmyk.jpg", "jpeg/pil_sample_rgb.jpg"};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(copy_corpus(files[k], "pic.jpg"));
            offer(hicolor ? VideoConfig{}.modes : NO_HICOLOR);
            seen[k] = shown();
        }
        ASSERT_EQ(seen[0].bits, hicolor ? 16 : 8);
        // Means of 4 x 4 squares, where the dithering evens out.
        double off = 0;
        for (int y = 0; y < 100; y += 4) {
            for (int x = 0; x < 100; x += 4) {
                for (int c = 0; c < 3; ++c) {
                    double mean[2] = {0, 0};
                    for (int k = 0; k < 2; ++k) {
                        for (int v = y; v < y + 4; ++v) {
                            for (int u = x; u < x + 4; ++u) {
                                mean[k] +=
                                    seen[k].rgb[size_t(v) * seen[k].width + size_t(u)][size_t(c)] /
                                    16.0;
                            }
                        }
                    }
                    off += std::fabs(mean[0] - mean[1]);
                }
            }
        }
        // 25 x 25 squares cover the 100 x 100 pixels compared, with three channels each.
        EXPECT_LT(off / (25 * 25 * 3), 6.0) << "mean difference, 8-bit levels";
    }
}

} // namespace
