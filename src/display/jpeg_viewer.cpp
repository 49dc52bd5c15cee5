// Showing a JPEG full screen: the mode chosen for its upright size (HiColor
// for a colour picture when one fits), the quantizer's colour map or full
// RGB rows, drawn upright from the top-left corner until a key is pressed.
// A picture larger than every mode it may have is decoded scaled down and
// reduced to fit, so it is seen whole.
#include "display/area_reduction.h"
#include "display/picture_screen.h"
#include "display/show_steps.h"
#include "display/upright_rows.h"
#include "display/viewer.h"
#include "graphics/colour_pack.h"
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "platform/video.h"
#include "readers/jpeg.h"
#include "readers/jpeg_hooks.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>

struct JpegShowing {
    bool on_screen; // the showing got as far as setting a graphics mode
    bool reduced;   // the rows are reduced to fit the screen
    // The picture as drawn, in its stored frame: the reduced size, or the
    // size of the library's rows.
    uint32_t width, height;
    uint32_t row;          // stored rows come so far
    AreaReduction fitting; // when reduced; its memory in the image pool
    uint16_t* words;       // one row as 5:5:5 words, for HiColor
};

namespace {

JpegShowing& showing(j_decompress_ptr cinfo)
{
    return *jpeg_run(cinfo).showing;
}

void* image_memory(j_decompress_ptr cinfo, size_t bytes)
{
    return (*cinfo->mem->alloc_large)(j_common_ptr(cinfo), JPOOL_IMAGE, bytes);
}

// Decodes at the fewest eighths whose rows still cover the drawn size and
// sets the reduction up.
void start_reducing(j_decompress_ptr cinfo, JpegShowing& s, int components)
{
    scale_rows(cinfo, eighths_covering(cinfo->image_width, cinfo->image_height, s.width, s.height));
    size_t bytes = area_reduction_bytes(cinfo->output_width, s.width, s.height, components);
    start_area_reduction(s.fitting, image_memory(cinfo, bytes), cinfo->output_width,
                         cinfo->output_height, s.width, s.height, components);
}

void on_output_start_show(j_decompress_ptr cinfo)
{
    JpegDecoding& decoding = *jpeg_run(cinfo).decoding;
    decoding.jpeg_key_stop = false;
    decoding.jpeg_screen_row = 0;
    cinfo->quantize_colors = FALSE; // ours quantizes, when anything does
    JpegShowing& s = showing(cinfo);
    bool colour = cinfo->out_color_space != JCS_GRAYSCALE;
    PictureScreen shown =
        set_picture_screen(upright_width(picture_info), upright_height(picture_info), colour);
    decoding.jpeg_hicolor = shown.hicolor;
    s.on_screen = true;
    int components = jpeg_row_components(cinfo);
    s.reduced = shown.reduced && (components == 1 || components == 3);
    bool sideways = turns_sideways(picture_info.layout.orientation);
    if (s.reduced) {
        s.width = sideways ? shown.height : shown.width;
        s.height = sideways ? shown.width : shown.height;
        start_reducing(cinfo, s, components);
    } else {
        scale_rows(cinfo, 8); // at its own size
        s.width = cinfo->output_width;
        s.height = cinfo->output_height;
    }
    s.words = static_cast<uint16_t*>(image_memory(cinfo, sizeof(uint16_t) * s.width));
    if (decoding.jpeg_hicolor) {
        cinfo->quantize_colors = FALSE;
    } else {
        quantize_rows_of(cinfo, int(s.width));
    }
}

// The map's 8-bit levels as 6-bit DAC entries 0..n-1.
void on_colour_map_show(j_decompress_ptr cinfo)
{
    uint8_t table[256][3];
    int n = jpeg_colour_map(cinfo, table);
    bios_set_dac_block(0, uint16_t(n), &table[0][0]); // INT 10h AX=1012h
}

void draw_rgb_row(const JSAMPLE* row, int y, int width, int components)
{
    put_pixel16(0, int16_t(y), pack_rgb555(row[0], row[1], row[2]));
    for (int x = 1; x < width; x++) {
        const JSAMPLE* p = row + ptrdiff_t(x) * components;
        put_next16(pack_rgb555(p[0], p[1], p[2]));
    }
}

void draw_index_row(const JSAMPLE* row, int y, int width)
{
    put_pixel8(0, int16_t(y), row[0]);
    for (int x = 1; x < width; x++) {
        put_next8(row[x]);
    }
}

// Stored row y of s.width samples (of the file's rows or reduced), upright.
void draw_stored_row(j_decompress_ptr cinfo, uint32_t y, const JSAMPLE* samples)
{
    JpegShowing& s = showing(cinfo);
    uint8_t orientation = picture_info.layout.orientation;
    if (!jpeg_run(cinfo).decoding->jpeg_hicolor) {
        draw_upright_row8(jpeg_indexes(cinfo, samples), y, s.width, s.height, orientation);
        return;
    }
    int components = jpeg_row_components(cinfo);
    for (uint32_t x = 0; x < s.width; ++x) {
        const JSAMPLE* p = samples + ptrdiff_t(x) * components;
        s.words[x] = pack_rgb555(p[0], p[1], p[2]);
    }
    draw_upright_row16(s.words, y, s.width, s.height, orientation);
}

void draw_reduced_row(void* cinfo, uint32_t row, const uint8_t* samples)
{
    draw_stored_row(static_cast<j_decompress_ptr>(cinfo), row, samples);
}

// An upright picture that fits: rows below the screen are decoded and
// dropped; columns right of it are not drawn.
void draw_rows_in_place(j_decompress_ptr cinfo, JSAMPARRAY rows, int count)
{
    JpegDecoding& decoding = *jpeg_run(cinfo).decoding;
    uint16_t& y = decoding.jpeg_screen_row;
    int width = int(std::min<JDIMENSION>(cinfo->output_width, picture_info.width));
    width = std::min<int>(width, screen_width);
    for (int i = 0; i < count && y < screen_height; i++) {
        if (width > 0) {
            if (decoding.jpeg_hicolor && jpeg_row_components(cinfo) >= 3) {
                draw_rgb_row(rows[i], y, width, jpeg_row_components(cinfo));
            } else if (!decoding.jpeg_hicolor) {
                draw_index_row(jpeg_indexes(cinfo, rows[i]), y, width);
            }
        }
        y++;
    }
}

// A key stops the showing before the next group of rows.
void on_rows_show(j_decompress_ptr cinfo, JSAMPARRAY rows, int count)
{
    JpegDecoding& decoding = *jpeg_run(cinfo).decoding;
    if (picture_key_stop() == STOPPED_BY_USER) {
        decoding.jpeg_key_stop = true;
        jpeg_stop(cinfo, "");
    }
    if (take_critical_error()) {
        decoding.jpeg_failed = true;
        jpeg_stop(cinfo, "Can't read JPEG file");
    }
    JpegShowing& s = showing(cinfo);
    bool upright = picture_info.layout.orientation == ORIENTATION_UPRIGHT;
    if (!s.reduced && upright) {
        draw_rows_in_place(cinfo, rows, count);
        return;
    }
    bool drawable = !decoding.jpeg_hicolor || jpeg_row_components(cinfo) >= 3;
    for (int i = 0; i < count && drawable; i++, s.row++) {
        if (s.reduced) {
            reduce_row(s.fitting, s.row, rows[i], draw_reduced_row, cinfo);
        } else {
            draw_stored_row(cinfo, s.row, rows[i]);
        }
    }
}

void on_header_show(j_decompress_ptr cinfo)
{
    take_picture_size(cinfo);
    jpeg_run(cinfo).hooks =
        JpegHooks{on_output_start_show, on_colour_map_show, on_rows_show, on_output_end};
}

} // namespace

int show_jpeg(const char* name)
{
    save_screen();
    JpegShowing shown{};
    JpegRun run{};
    run.showing = &shown;
    run.on_header = on_header_show;
    run_jpeg_with(name, JPEG_SHOW, run);
    if (!main_jpeg.jpeg_key_stop && !main_jpeg.jpeg_failed) {
        wait_showing_key();
    }
    restore_text_mode();
    restore_screen();
    return shown.on_screen ? 1 : 0;
}
