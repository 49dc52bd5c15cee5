// The full-screen viewer of palette pictures (GIFs, palette PNGs): the
// picture in the 256-colour mode that fits it, with its own colour map,
// drawn from the top-left corner as the rows are decoded (an interlaced
// picture's rows where they belong), until a key is pressed. A picture
// larger than every 256-colour mode is reduced to fit, each reduced pixel in
// the nearest colour of the picture's map.
#include "display/area_reduction.h"
#include "display/picture_screen.h"
#include "display/show_steps.h"
#include "display/upright_rows.h"
#include "display/viewer.h"
#include "display/working_sign.h"
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "readers/gif.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr int LEVELS = 64;
constexpr uint16_t NOT_LOOKED_UP = 0xFFFF;

// One showing, owned by show_palette_picture; its row sinks get it as
// their context.
struct GifShowing {
    uint32_t rows_come; // rows delivered so far; the next goes to its stored row
    // A picture reduced to fit:
    AreaReduction fitting;
    std::unique_ptr<uint32_t[]> memory;
    std::unique_ptr<uint8_t[]> levels;   // one source row as 6-bit levels
    std::unique_ptr<uint8_t[]> indexes;  // one reduced row as palette indexes
    std::unique_ptr<uint16_t[]> nearest; // by 6-bit red, green, blue
    WorkingSign sign;                    // while a library decodes the whole picture (a PNG)
};

// Reduced in the frame the rows come in (a PNG's turned by its orientation).
bool start_reducing(GifShowing& r, const PictureScreen& shown)
{
    uint32_t w = picture_info.width, h = picture_info.height;
    bool sideways = turns_sideways(picture_info.layout.orientation);
    uint32_t fit_width = sideways ? shown.height : shown.width;
    uint32_t fit_height = sideways ? shown.width : shown.height;
    size_t bytes = area_reduction_bytes(w, fit_width, fit_height, 3);
    r.memory.reset(new (std::nothrow) uint32_t[bytes / sizeof(uint32_t) + 1]);
    r.levels.reset(new (std::nothrow) uint8_t[size_t(w) * 3]);
    r.indexes.reset(new (std::nothrow) uint8_t[fit_width]);
    r.nearest.reset(new (std::nothrow) uint16_t[size_t(LEVELS) * LEVELS * LEVELS]);
    if (!r.memory || !r.levels || !r.indexes || !r.nearest) {
        return false;
    }
    start_area_reduction(r.fitting, r.memory.get(), w, h, fit_width, fit_height, 3);
    std::fill_n(r.nearest.get(), LEVELS * LEVELS * LEVELS, NOT_LOOKED_UP);
    return true;
}

// The entry of the picture's colour table nearest to a colour.
uint8_t nearest_entry(GifShowing& r, const uint8_t* levels)
{
    uint16_t& known = r.nearest[(levels[0] * LEVELS + levels[1]) * LEVELS + levels[2]];
    if (known == NOT_LOOKED_UP) {
        int entries = std::clamp<int>(picture_info.colours, 1, 256);
        int best = 0, best_distance = 1 << 30;
        for (int i = 0; i < entries; ++i) {
            int distance = 0;
            for (int c = 0; c < 3; ++c) {
                int d = int(picture_info.palette[i][c]) - levels[c];
                distance += d * d;
            }
            if (distance < best_distance) {
                best = i;
                best_distance = distance;
            }
        }
        known = uint16_t(best);
    }
    return uint8_t(known);
}

void draw_reduced_row(void* context, uint32_t row, const uint8_t* levels)
{
    auto& r = *static_cast<GifShowing*>(context);
    for (uint32_t x = 0; x < r.fitting.width; ++x) {
        r.indexes[x] = nearest_entry(r, levels + 3 * size_t(x));
    }
    draw_upright_row8(r.indexes.get(), row, r.fitting.width, r.fitting.height,
                      picture_info.layout.orientation);
}

// A row of a picture reduced to fit; a short last row is filled with
// colour 0, as the screen is where nothing is drawn.
int gif_reduced_row(void* context, uint8_t* row, uint16_t length)
{
    GifShowing& r = *static_cast<GifShowing*>(context);
    take_sign_away(r.sign);
    uint32_t y = stored_row(picture_info.layout, r.rows_come++);
    for (uint32_t x = 0; x < r.fitting.source_width; ++x) {
        const uint8_t* entry = picture_info.palette[x < length ? row[x] : 0];
        std::copy(entry, entry + 3, r.levels.get() + 3 * size_t(x));
    }
    reduce_row(r.fitting, y, r.levels.get(), draw_reduced_row, &r);
    return picture_key_stop();
}

// Rows below the screen are decoded but not drawn; columns right of it are
// dropped.
int gif_screen_row(void* context, uint8_t* row, uint16_t length)
{
    GifShowing& r = *static_cast<GifShowing*>(context);
    take_sign_away(r.sign);
    uint32_t y = stored_row(picture_info.layout, r.rows_come++);
    uint8_t orientation = picture_info.layout.orientation;
    if (orientation > ORIENTATION_UPRIGHT && orientation <= ORIENTATION_LAST) {
        draw_upright_row8(row, y, length, picture_info.height, orientation); // a PNG's
    } else if (y < screen_height) {
        uint16_t n = length < screen_width ? length : screen_width;
        if (n > 0) {
            put_pixel8(0, int16_t(y), row[0]);
            for (uint16_t k = 1; k < n; ++k) {
                put_next8(row[k]);
            }
        }
    }
    return picture_key_stop();
}

int palette_wait(void* context)
{
    return wait_with_sign(static_cast<GifShowing*>(context)->sign, picture_info.name);
}

} // namespace

int picture_key_stop()
{
    // The key only ends the showing (a step with nowhere to go not even that).
    if (key_waiting() && key_ends_showing(read_key())) {
        return STOPPED_BY_USER;
    }
    return 1;
}

int show_gif(const char* path)
{
    if (!gif_read_info(path)) {
        return 0; // the reader has said why; still in text mode
    }
    return show_palette_picture(path, PIC_KIND_GIF);
}

int show_palette_picture(const char* path, PicKind kind)
{
    save_screen();
    PictureScreen shown =
        set_picture_screen(upright_width(picture_info), upright_height(picture_info), false);
    load_palette(&picture_info.palette[0][0]);
    GifShowing r{};
    RowSink sink{gif_screen_row, &r, palette_wait};
    if (shown.reduced) {
        sink = RowSink{gif_reduced_row, &r, palette_wait};
        if (!start_reducing(r, shown)) {
            message_box("Out of memory");
            sink = RowSink{};
        }
    }
    // A decoding error has been shown (back in text mode) and a key that
    // stopped the drawing has been taken: neither waits for another key.
    if (sink.put && decode_picture(path, kind, sink) > 0) {
        if (shown.reduced) {
            finish_area_reduction(r.fitting, draw_reduced_row, &r);
        }
        wait_showing_key();
    }
    restore_text_mode();
    restore_screen();
    return 1;
}
