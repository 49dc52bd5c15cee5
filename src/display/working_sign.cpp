// The sign of a picture still being decoded, in the mode's own pixels.
#include "display/working_sign.h"
#include "display/viewer.h"
#include "graphics/frame_buffer.h"
#include "graphics/label_font.h"
#include "graphics/video_modes.h"
#include "platform/video.h"
#include <algorithm>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// A picture ready within this never shows the sign.
constexpr auto SIGN_DELAY = std::chrono::milliseconds(400);
constexpr auto DOT_STEP = std::chrono::milliseconds(400);
// The count runs through 0, 1, 2 and 3 dots and starts again, so a full round has four steps of
// DOT_STEP.
constexpr int MOST_DOTS = 3;
constexpr uint16_t WHITE_WORD = 0x7FFF;

// The brightest and the darkest entry of the palette, for a sign that
// stands out whatever the picture's colours.
void palette_colours(WorkingSign& sign)
{
    // Both starting values lie outside the range of light, so entry 0 sets ink and paper at once.
    // The strict comparisons below keep the lowest index among equal entries.
    int brightest = -1, darkest = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* entry = video.dac[i];
        int light = 30 * entry[0] + 59 * entry[1] + 11 * entry[2];
        if (light > brightest) {
            brightest = light;
            sign.ink = uint16_t(i);
        }
        if (light < darkest) {
            darkest = light;
            sign.paper = uint16_t(i);
        }
    }
}

void text_of(const char* name, int dots, char* text, size_t size)
{
    // The precision cuts "..." to the first `dots` characters. A text too long for the buffer is
    // cut at its end, so the dots go first.
    snprintf(text, size, "READING %s%.*s", name, dots, "...");
}

uint16_t pixel_at(const WorkingSign& sign, int16_t x, int16_t y)
{
    return sign.hicolor ? get_pixel16(x, y) : get_pixel8(x, y);
}

void fill(const WorkingSign& sign, int16_t x, int16_t y, int16_t width, int16_t height,
          uint16_t colour)
{
    if (sign.hicolor) {
        fill_box16(x, y, width, height, colour);
    } else {
        fill_box8(x, y, width, height, colour);
    }
}

void put_pixel(const WorkingSign& sign, int16_t x, int16_t y, uint16_t colour)
{
    if (sign.hicolor) {
        put_pixel16(x, y, colour);
    } else {
        put_pixel8(x, y, colour);
    }
}

// The text inside the frame, with `dots` dots.
void draw_text(WorkingSign& sign, const char* name, int dots)
{
    int pad = 3 * sign.scale;
    // Only the inside is wiped, which leaves a border of one scaled pixel in the ink show_sign
    // filled the box with. The wipe is needed when the dots go from three back to none.
    fill(sign, int16_t(sign.x + sign.scale), int16_t(sign.y + sign.scale),
         int16_t(sign.width - 2 * sign.scale), int16_t(sign.height - 2 * sign.scale), sign.paper);
    char text[40];
    text_of(name, dots, text, sizeof text);
    draw_label_scaled(int16_t(sign.x + pad), int16_t(sign.y + pad), sign.scale, sign.ink, text,
                      sign.hicolor);
    sign.dots = dots;
}

void show_sign(WorkingSign& sign, const char* name)
{
    // Set before the size test, so a screen without room is not measured again on every call.
    sign.tried = true;
    sign.hicolor = video.bits == 16;
    if (sign.hicolor) {
        sign.ink = WHITE_WORD;
        sign.paper = 0;
    } else {
        palette_colours(sign);
    }
    // The box is measured with all its dots, so it keeps its size and the saved pixels while they
    // count.
    char widest[40];
    text_of(name, MOST_DOTS, widest, sizeof widest);
    // Large enough to be read where a large mode is shown reduced.
    sign.scale = std::max(1, screen_height / 240);
    // A height of 480 starts at scale 2, and 200 at 1. Scale 1 leaves the loop untested and is
    // judged by the size test below.
    for (; sign.scale > 1; --sign.scale) {
        if ((label_width(widest) + 6) * sign.scale <= screen_width) {
            break;
        }
    }
    // label_width already counts one blank column after the last character, so 5 more give a
    // margin of 3 on both sides.
    int width = (label_width(widest) + 5) * sign.scale;
    int height = (LABEL_HEIGHT + 6) * sign.scale;
    if (width > screen_width || height > screen_height) {
        return; // no room: the wait goes on without it
    }
    sign.width = int16_t(width);
    sign.height = int16_t(height);
    sign.x = int16_t((screen_width - width) / 2);
    sign.y = int16_t((screen_height - height) / 2);
    // The covered pixels must be read before the first fill, row by row, the order in which
    // take_sign_away writes them back.
    sign.under.clear();
    for (int16_t y = 0; y < sign.height; ++y) {
        for (int16_t x = 0; x < sign.width; ++x) {
            sign.under.push_back(pixel_at(sign, int16_t(sign.x + x), int16_t(sign.y + y)));
        }
    }
    fill(sign, sign.x, sign.y, sign.width, sign.height, sign.ink);
    draw_text(sign, name, 0);
    sign.shown = true;
}

} // namespace

int wait_with_sign(WorkingSign& sign, const char* name)
{
    Clock::time_point now = Clock::now();
    if (!sign.waiting) {
        sign.waiting = true;
        sign.since = now;
    }
    auto waited = now - sign.since;
    if (sign.rows_begun) {
        // Rows are on the screen: only the key counts now.
    } else if (!sign.tried && waited >= SIGN_DELAY) {
        show_sign(sign, name);
    } else if (sign.shown) {
        // After 1300 ms, 900 / 400 gives 2 dots; after 2000 ms, 4 % 4 gives none again.
        int dots = int((waited - SIGN_DELAY) / DOT_STEP % (MOST_DOTS + 1));
        if (dots != sign.dots) {
            draw_text(sign, name, dots);
        }
    }
    // The key is asked for on every call, whichever branch ran, so the wait can be stopped before,
    // during and after the sign.
    return picture_key_stop();
}

void take_sign_away(WorkingSign& sign)
{
    // Set even when no sign was shown, or a later wait_with_sign could draw one over finished
    // rows.
    sign.rows_begun = true;
    if (!sign.shown) {
        return;
    }
    size_t i = 0;
    for (int16_t y = 0; y < sign.height; ++y) {
        for (int16_t x = 0; x < sign.width; ++x) {
            put_pixel(sign, int16_t(sign.x + x), int16_t(sign.y + y), sign.under[i++]);
        }
    }
    // With this cleared a second call returns early and cannot put old pixels over the picture.
    sign.shown = false;
    sign.under.clear();
}
