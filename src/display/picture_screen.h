// The screen a picture is shown on: the mode the rules choose for its
// upright size and, for a picture larger than the largest mode it may be
// shown in, the size it is reduced to so that it is seen whole.
#pragma once
#include <cstdint>

struct PictureScreen {
    bool hicolor;           // the mode set is a HiColor mode
    bool reduced;           // the picture is shown reduced to fit
    uint16_t width, height; // of the picture as drawn, upright
};

// The largest mode choose_picture_mode may set (HiColor ones only when
// allowed), as a size.
struct ModeSize {
    uint16_t width, height;
};
ModeSize largest_picture_mode(bool allow_hicolor);

// The size that fits `screen` with the picture's aspect kept (at least one
// pixel each way).
ModeSize fit_size(uint32_t width, uint32_t height, ModeSize screen);

// Sets the mode for an upright picture of width x height (sizes beyond what
// a signed 16-bit value holds count as its largest).
PictureScreen set_picture_screen(uint32_t width, uint32_t height, bool allow_hicolor);
