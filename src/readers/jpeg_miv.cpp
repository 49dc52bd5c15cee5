// The JPEG reader's MIV and header-only uses: rows of palette indexes for a
// RowSink, or the picture's size and kind from its header.
#include "readers/detail/jpeg_hooks.h"
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "shell/dos_handlers.h"
#include <algorithm>
#include <cstring>
#include <new>

constexpr uint16_t JPEG_COLOUR = 257;
constexpr uint16_t JPEG_GREY = 258;

uint8_t* jpeg_row_buffer;

static bool grey_file(j_decompress_ptr cinfo)
{
    return cinfo->jpeg_color_space == JCS_GRAYSCALE;
}

static void take_width_and_height(j_decompress_ptr cinfo)
{
    picture_info.width = uint16_t(cinfo->image_width);
    picture_info.height = uint16_t(cinfo->image_height);
}

void take_picture_size(j_decompress_ptr cinfo)
{
    if (grey_file(cinfo))
        cinfo->out_color_space = JCS_GRAYSCALE;
    take_width_and_height(cinfo);
    picture_info.colours = 0;
}

void on_output_end(j_decompress_ptr) {}

static void on_output_start_miv(j_decompress_ptr cinfo)
{
    jpeg_key_stop = false;
    jpeg_screen_row = 0;
    quantize_to_256(cinfo);
}

static void on_colour_map_miv(j_decompress_ptr cinfo)
{
    jpeg_colour_map(cinfo, picture_info.palette);
}

static void on_rows_miv(j_decompress_ptr cinfo, JSAMPARRAY rows, int count)
{
    size_t width = std::min<size_t>(cinfo->output_width, picture_info.width);
    int result = 0;
    for (int i = 0; i < count && result >= 0; i++) {
        memcpy(jpeg_row_buffer, jpeg_indexes(cinfo, rows[i]), width);
        result = row_sink(jpeg_row_buffer, picture_info.width);
    }
    if (result == STOPPED_BY_USER) {
        jpeg_failed = true;
        jpeg_stop(cinfo, "");
    }
    if (result < 0 || take_critical_error())
        jpeg_stop(cinfo, "Can't read JPEG file");
}

void on_header_miv(j_decompress_ptr cinfo)
{
    take_picture_size(cinfo);
    jpeg_row_buffer = new (std::nothrow) uint8_t[picture_info.width];
    if (!jpeg_row_buffer)
        jpeg_stop(cinfo, "Out of memory");
    jpeg_hooks = JpegHooks{on_output_start_miv, on_colour_map_miv, on_rows_miv, on_output_end};
}

void on_header_info(j_decompress_ptr cinfo)
{
    picture_info.colours = JPEG_COLOUR;
    if (grey_file(cinfo)) {
        cinfo->out_color_space = JCS_GRAYSCALE;
        picture_info.colours = JPEG_GREY;
    }
    take_width_and_height(cinfo);
    jpeg_stop(cinfo, "");
}

int jpeg_decode(const char* name, RowSink sink)
{
    // The buffer belongs to this run only, however the run ends.
    struct ReleaseRowBuffer {
        ~ReleaseRowBuffer()
        {
            delete[] jpeg_row_buffer;
            jpeg_row_buffer = nullptr;
        }
    } release;
    row_sink = sink;
    jpeg_row_buffer = nullptr;
    run_jpeg(name, JPEG_MIV);
    return jpeg_failed ? 0 : 1;
}

int jpeg_read_info(const char* name)
{
    run_jpeg(name, JPEG_INFO);
    return jpeg_failed ? 0 : 1;
}
