// PNG, WebP and HEIF pictures full screen. A palette PNG is shown as a GIF
// is. Any other is shown as a JPEG is: in the mode the rules choose for its
// size (HiColor for a colour picture where allowed), its rows drawn as
// 5:5:5 words or quantized to 256 colours by the JPEG path's quantizer, from
// the top-left corner until a key is pressed. A picture larger than every
// mode it may have is reduced to fit (a still WebP by its library).
#include "display/area_reduction.h"
#include "display/picture_screen.h"
#include "display/show_steps.h"
#include "display/upright_rows.h"
#include "display/viewer.h"
#include "display/working_sign.h"
#include "graphics/colour_pack.h"
#include "graphics/video_modes.h"
#include "readers/colour_rows.h"
#include "readers/library_picture.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <memory>
#include <new>

namespace {

// One showing, owned by show_colour_picture; its row sinks get it as their
// context.
struct ColourShowing {
    bool hicolor;
    bool started;           // the first row has come and the drawing is set up
    bool reduced;           // the rows come larger than they are drawn
    uint32_t width, height; // as drawn
    uint32_t rows_come;
    uint32_t drawn_row; // of the row the quantizer is drawing
    AreaReduction fitting;
    std::unique_ptr<uint32_t[]> memory;
    std::unique_ptr<uint16_t[]> words; // one drawn row as 5:5:5 words, for HiColor
    ColourRows quantized;              // otherwise
    WorkingSign sign;                  // while the library decodes the whole picture
};

int draw_indexes(void* context, uint8_t* row, uint16_t length)
{
    const ColourShowing& s = *static_cast<ColourShowing*>(context);
    draw_upright_row8(row, s.drawn_row, length, s.height, picture_info.layout.orientation);
    return 1;
}

// Drawn row y, of `width` RGB pixels; rows come top to bottom.
void draw_rgb_row(ColourShowing& s, uint32_t y, const uint8_t* rgb)
{
    if (s.hicolor) {
        for (uint32_t x = 0; x < s.width; ++x) {
            const uint8_t* p = rgb + size_t(3) * x;
            s.words[x] = pack_rgb555(p[0], p[1], p[2]);
        }
        draw_upright_row16(s.words.get(), y, s.width, s.height, picture_info.layout.orientation);
        return;
    }
    s.drawn_row = y;
    put_colour_row(s.quantized, rgb, 3);
}

void draw_reduced_row(void* context, uint32_t row, const uint8_t* samples)
{
    draw_rgb_row(*static_cast<ColourShowing*>(context), row, samples);
}

// The rows' size is known once they come: a WebP may have been scaled.
bool start_drawing(ColourShowing& s)
{
    s.started = true;
    uint32_t w = picture_info.layout.width, h = picture_info.layout.height;
    s.reduced = w != s.width || h != s.height;
    if (!s.reduced) {
        return true;
    }
    size_t bytes = area_reduction_bytes(w, s.width, s.height, 3);
    s.memory.reset(new (std::nothrow) uint32_t[bytes / sizeof(uint32_t) + 1]);
    if (!s.memory) {
        return false;
    }
    start_area_reduction(s.fitting, s.memory.get(), w, h, s.width, s.height, 3);
    return true;
}

int colour_row(void* context, uint8_t* row, uint16_t)
{
    ColourShowing& s = *static_cast<ColourShowing*>(context);
    take_sign_away(s.sign);
    if (!s.started && !start_drawing(s)) {
        message_box("Out of memory");
        return STOPPED_BY_USER; // said already
    }
    uint32_t y = s.rows_come++;
    if (s.reduced) {
        reduce_row(s.fitting, y, row, draw_reduced_row, &s);
    } else {
        draw_rgb_row(s, y, row);
    }
    return picture_key_stop();
}

int colour_wait(void* context)
{
    return wait_with_sign(static_cast<ColourShowing*>(context)->sign, picture_info.name);
}

// The words of a HiColor row, or the quantizer whose map is the palette.
bool prepare_drawing(ColourShowing& s, bool grey)
{
    if (s.hicolor) {
        s.words.reset(new (std::nothrow) uint16_t[s.width]);
        return bool(s.words);
    }
    if (!start_colour_rows(s.quantized, picture_info, uint16_t(s.width), grey, ROWS_INDEXES,
                           RowSink{draw_indexes, &s})) {
        return false;
    }
    load_palette(&picture_info.palette[0][0]);
    return true;
}

int show_colour_picture(const char* path, PicKind kind)
{
    bool grey = picture_info.colours == PICTURE_GREY;
    save_screen();
    PictureScreen shown =
        set_picture_screen(upright_width(picture_info), upright_height(picture_info), !grey);
    ColourShowing s{};
    s.hicolor = shown.hicolor;
    // Drawn in the frame the rows come in, each row put where it stands upright.
    bool sideways = turns_sideways(picture_info.layout.orientation);
    s.width = sideways ? shown.height : shown.width;
    s.height = sideways ? shown.width : shown.height;
    int decoded = 0;
    if (!prepare_drawing(s, grey)) {
        message_box("Out of memory");
    } else {
        // A still WebP comes at the drawn size; the others are reduced here.
        decoded = library_decode(path, kind, ROWS_RGB, RowSink{colour_row, &s, colour_wait},
                                 uint16_t(s.width), uint16_t(s.height));
    }
    // A decoding error has been shown (back in text mode) and a key that
    // stopped the drawing has been taken: neither waits for another key.
    if (decoded > 0) {
        if (s.reduced) {
            finish_area_reduction(s.fitting, draw_reduced_row, &s);
        }
        wait_showing_key();
    }
    end_colour_rows(s.quantized);
    restore_text_mode();
    restore_screen();
    return 1;
}

} // namespace

int show_library_picture(const char* path, PicKind kind)
{
    if (!library_read_info(path, kind)) {
        return 0; // the reader has said why; still in text mode
    }
    if (picture_info.colours <= 256) {
        return show_palette_picture(path, kind);
    }
    return show_colour_picture(path, kind);
}
