// The mode a picture of a given size is shown in.
#include "graphics/video_modes.h"

namespace {

enum SizeTest { NONE, ABOVE_1024X768, ABOVE_800X600, ABOVE_640X480, ABOVE_320X200 };

struct ChoiceStep {
    SizeTest size;
    const VideoMode* entry; // must be usable; null for none
    bool hicolor;           // needs allow_hicolor, and answers true
    uint16_t mode_code;
};

bool size_applies(SizeTest test, int16_t width, int16_t height)
{
    switch (test) {
    case ABOVE_1024X768:
        return width > 1024 || height > 768;
    case ABOVE_800X600:
        return width > 800 || height > 600;
    case ABOVE_640X480:
        return width > 640 || height > 480;
    case ABOVE_320X200:
        return width > 320 || height > 200;
    default:
        return true;
    }
}

} // namespace

// The largest usable mode among those the next smaller size cannot hold; of
// two modes of one size the HiColor one when allowed.
bool choose_picture_mode(int16_t width, int16_t height, bool allow_hicolor)
{
    const VideoMode* m256 = mode_table.modes_256;
    const VideoMode* hi = mode_table.modes_hicolor;
    const ChoiceStep steps[] = {
        {ABOVE_1024X768, &hi[3], true, 0x119},
        {ABOVE_1024X768, &m256[5], false, 0x107},
        {ABOVE_800X600, &hi[2], true, 0x116},
        {ABOVE_800X600, &m256[4], false, 0x105},
        {ABOVE_640X480, &hi[1], true, 0x113},
        {ABOVE_640X480, &m256[3], false, 0x103},
        {NONE, &hi[0], true, 0x110},
        {ABOVE_320X200, &m256[2], false, 0x101},
        {ABOVE_320X200, &m256[1], false, 0x100},
        {NONE, nullptr, false, 1},
    };
    for (const ChoiceStep& step : steps) {
        if (!size_applies(step.size, width, height) || (step.entry && !step.entry->usable) ||
            (step.hicolor && !allow_hicolor)) {
            continue;
        }
        set_video_mode(step.mode_code);
        return step.hicolor;
    }
    return false; // not reached: the last step always applies
}
