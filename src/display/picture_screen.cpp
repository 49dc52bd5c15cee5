/*
 * Chooses the screen mode for a picture and works out the size it is drawn at. set_picture_screen
 * finds the largest permitted mode, has choose_picture_mode set one, and calls fit_size only when
 * the picture exceeds that largest mode. The mode must be set first, because the fit uses
 * screen_width and screen_height.
 */
#include "display/picture_screen.h"
#include "graphics/video_modes.h"
#include <algorithm>

namespace {

// choose_picture_mode takes signed 16-bit sides; without this cap a width of 40000 would be passed
// as -25536.
constexpr uint32_t SIDE_MAX = 32767;

void take_larger(ModeSize& size, const VideoMode& m)
{
    // The modes nest: a larger one is larger both ways.
    if (m.usable && uint32_t(m.width) * m.height > uint32_t(size.width) * size.height) {
        size = ModeSize{m.width, m.height};
    }
}

} // namespace

ModeSize largest_picture_mode(bool allow_hicolor)
{
    ModeSize size{0, 0};
    for (const VideoMode& m : mode_table.modes_256) {
        take_larger(size, m);
    }
    for (const VideoMode& m : mode_table.modes_hicolor) {
        if (allow_hicolor) {
            take_larger(size, m);
        }
    }
    return size;
}

ModeSize fit_size(uint32_t width, uint32_t height, ModeSize screen)
{
    width = std::max<uint32_t>(width, 1);
    height = std::max<uint32_t>(height, 1);
    uint64_t w = screen.width, h = screen.height;
    // Cross-multiplying compares the aspects without fractions, in 64 bits so the products can't
    // overflow. For 3000x1000 on 640x480, 1440000 >= 640000, so the width stays 640 and the height
    // is (640000 + 1500) / 3000 = 213.
    if (uint64_t(width) * h >= uint64_t(height) * w) {
        h = (uint64_t(height) * w + width / 2) / width;
    } else {
        w = (uint64_t(width) * h + height / 2) / height;
    }
    // A very thin picture can round to 0: 10000x1 on 640x480 gives height 0, raised to 1 here.
    return ModeSize{uint16_t(std::clamp<uint64_t>(w, 1, screen.width)),
                    uint16_t(std::clamp<uint64_t>(h, 1, screen.height))};
}

PictureScreen set_picture_screen(uint32_t width, uint32_t height, bool allow_hicolor)
{
    ModeSize largest = largest_picture_mode(allow_hicolor);
    bool hicolor = choose_picture_mode(int16_t(std::min(width, SIDE_MAX)),
                                       int16_t(std::min(height, SIDE_MAX)), allow_hicolor);
    PictureScreen shown{hicolor, false, uint16_t(width), uint16_t(height)};
    // Larger than every mode it may have: the rules chose the largest, and
    // the picture is reduced to it.
    if (width > largest.width || height > largest.height) {
        ModeSize fit = fit_size(width, height, ModeSize{screen_width, screen_height});
        shown = PictureScreen{hicolor, true, fit.width, fit.height};
    }
    return shown;
}
