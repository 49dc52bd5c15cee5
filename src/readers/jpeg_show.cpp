// Showing a JPEG full screen: the mode chosen for its size (HiColor for a
// colour picture when one fits), the quantizer's colour map or full RGB rows,
// drawn from the top-left corner until a key is pressed.
#include "display/colour_pack.h"
#include "display/frame_buffer.h"
#include "display/video_modes.h"
#include "platform/video.h"
#include "readers/detail/jpeg_hooks.h"
#include "readers/jpeg.h"
#include "shell/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>

// Whether this showing got as far as setting a graphics mode.
static bool jpeg_on_screen;

static void on_output_start_show(j_decompress_ptr cinfo)
{
    jpeg_key_stop = false;
    jpeg_screen_row = 0;
    bool colour = cinfo->out_color_space != JCS_GRAYSCALE;
    jpeg_hicolor =
        choose_picture_mode(int16_t(picture_info.width), int16_t(picture_info.height), colour);
    jpeg_on_screen = true;
    if (jpeg_hicolor) {
        cinfo->quantize_colors = FALSE;
    } else {
        quantize_to_256(cinfo);
    }
}

// The map's 8-bit levels as 6-bit DAC entries 0..n-1.
static void on_colour_map_show(j_decompress_ptr cinfo)
{
    uint8_t table[256][3];
    int n = jpeg_colour_map(cinfo, table);
    bios_set_dac_block(0, uint16_t(n), &table[0][0]); // INT 10h AX=1012h
}

static void draw_rgb_row(const JSAMPLE* row, int width, int components)
{
    put_pixel16(0, int16_t(jpeg_screen_row), pack_rgb555(row[0], row[1], row[2]));
    for (int x = 1; x < width; x++) {
        const JSAMPLE* p = row + ptrdiff_t(x) * components;
        put_next16(pack_rgb555(p[0], p[1], p[2]));
    }
}

static void draw_index_row(const JSAMPLE* row, int width)
{
    put_pixel8(0, int16_t(jpeg_screen_row), row[0]);
    for (int x = 1; x < width; x++) {
        put_next8(row[x]);
    }
}

// Rows below the screen are decoded and dropped; columns right of it are not
// drawn. A key stops the showing before the next group of rows.
static void on_rows_show(j_decompress_ptr cinfo, JSAMPARRAY rows, int count)
{
    if (key_waiting()) {
        jpeg_key_stop = true;
        read_key();
        jpeg_stop(cinfo, "");
    }
    if (take_critical_error()) {
        jpeg_failed = true;
        jpeg_stop(cinfo, "Can't read JPEG file");
    }
    int width = int(std::min<JDIMENSION>(cinfo->output_width, picture_info.width));
    width = std::min<int>(width, screen_width);
    for (int i = 0; i < count && jpeg_screen_row < screen_height; i++) {
        if (width > 0) {
            if (jpeg_hicolor && cinfo->out_color_components >= 3) {
                draw_rgb_row(rows[i], width, cinfo->out_color_components);
            } else if (!jpeg_hicolor) {
                draw_index_row(jpeg_indexes(cinfo, rows[i]), width);
            }
        }
        jpeg_screen_row++;
    }
}

void on_header_show(j_decompress_ptr cinfo)
{
    take_picture_size(cinfo);
    jpeg_hooks = JpegHooks{on_output_start_show, on_colour_map_show, on_rows_show, on_output_end};
}

// 1 when the picture reached the screen (whether or not it was drawn to its
// end), 0 when the file could not be opened or its header not read.
int show_jpeg(const char* name)
{
    save_screen();
    jpeg_on_screen = false;
    run_jpeg(name, JPEG_SHOW);
    if (!jpeg_key_stop && !jpeg_failed) {
        wait_key();
    }
    restore_text_mode();
    restore_screen();
    return jpeg_on_screen ? 1 : 0;
}
