// The JPEG reader's MIV and header-only uses: rows of palette indexes for a
// RowSink, or the picture's size and kind from its header.
#include "readers/exif_orientation.h"
#include "readers/jpeg.h"
#include "readers/jpeg_hooks.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include "readers/row_pipe.h"
#include <algorithm>
#include <cstring>
#include <new>

constexpr uint16_t JPEG_COLOUR = 257;
constexpr uint16_t JPEG_GREY = 258;
constexpr int EIGHTHS = 8;

static bool grey_file(j_decompress_ptr cinfo)
{
    return cinfo->jpeg_color_space == JCS_GRAYSCALE;
}

// The first Exif segment's orientation; upright without one.
static uint8_t orientation_of(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && is_exif_segment(m->data, m->data_length)) {
            return exif_orientation(m->data, m->data_length);
        }
    }
    return ORIENTATION_UPRIGHT;
}

static uint32_t scaled_side(uint32_t side, int eighths)
{
    return (side * uint32_t(eighths) + EIGHTHS - 1) / EIGHTHS;
}

int miv_scale_eighths(uint32_t width, uint32_t height)
{
    int eighths = EIGHTHS;
    auto beyond = [](uint32_t side, int e) { return scaled_side(side, e) > MAX_PICTURE_SIDE; };
    while (eighths > 1 && (beyond(width, eighths) || beyond(height, eighths))) {
        --eighths;
    }
    auto short_of = [](uint32_t side, int e) {
        return scaled_side(side, e) < std::min(side, MIV_SIDE_MAX);
    };
    while (eighths < EIGHTHS && (short_of(width, eighths) || short_of(height, eighths))) {
        ++eighths;
    }
    return eighths;
}

int eighths_covering(uint32_t width, uint32_t height, uint32_t cover_width, uint32_t cover_height)
{
    int eighths = 1;
    while (eighths < EIGHTHS && (scaled_side(width, eighths) < cover_width ||
                                 scaled_side(height, eighths) < cover_height)) {
        ++eighths;
    }
    return eighths;
}

void scale_rows(j_decompress_ptr cinfo, int eighths)
{
    cinfo->scale_num = unsigned(eighths);
    cinfo->scale_denom = EIGHTHS;
    jpeg_calc_output_dimensions(cinfo);
}

// Size, and the layout of the rows a MIV making gets.
static void take_width_and_height(j_decompress_ptr cinfo)
{
    PictureInfo& info = jpeg_info(cinfo);
    info.width = uint16_t(cinfo->image_width);
    info.height = uint16_t(cinfo->image_height);
    scale_rows(cinfo, miv_scale_eighths(cinfo->image_width, cinfo->image_height));
    info.layout = plain_rows(uint16_t(cinfo->output_width), uint16_t(cinfo->output_height));
    info.layout.orientation = orientation_of(cinfo);
}

void take_picture_size(j_decompress_ptr cinfo)
{
    if (grey_file(cinfo)) {
        cinfo->out_color_space = JCS_GRAYSCALE;
    }
    take_width_and_height(cinfo);
    jpeg_info(cinfo).colours = 0;
}

void on_output_end(j_decompress_ptr) {}

static void on_output_start_miv(j_decompress_ptr cinfo)
{
    JpegDecoding& decoding = *jpeg_run(cinfo).decoding;
    decoding.jpeg_key_stop = false;
    decoding.jpeg_screen_row = 0;
    quantize_to_256(cinfo);
    // A making among many on every core gets none: the others have the other
    // CPUs. One thread for whole rows keeps up with the library's rows, a
    // progressive file's too (all its scans are read first, but the rows
    // still take their inverse DCT and colours as they go out).
    JpegRun& run = jpeg_run(cinfo);
    run.pipe = start_row_pipe(jpeg_quantizer(cinfo), cinfo->output_width,
                              size_t(cinfo->output_width) * size_t(cinfo->output_components),
                              reading_cpus(*run.reading), false);
}

static void on_colour_map_miv(j_decompress_ptr cinfo)
{
    jpeg_colour_map(cinfo, jpeg_info(cinfo).palette);
}

// The run's row buffer to the sink.
static int put_buffer_row(JpegRun& run)
{
    return sink_row(run.decoding->row_sink, run.jpeg_row_buffer, run.reading->info.layout.width);
}

// The rows through the quantizing threads, which the library decodes into
// the pipe's slot (one at a time): each ready row goes to the sink as soon
// as it is, the last ones once the library has given its last row. The
// pipe is left with room for the next row.
static int pipe_rows(j_decompress_ptr cinfo, RowPipe& pipe, int count)
{
    JpegRun& run = jpeg_run(cinfo);
    if (count > 0) {
        put_pipe_row(pipe);
    }
    bool last = cinfo->output_scanline >= cinfo->output_height;
    return pass_pipe_rows(pipe, last, run.jpeg_row_buffer, run.reading->info.layout.width,
                          run.decoding->row_sink);
}

static void on_rows_miv(j_decompress_ptr cinfo, JSAMPARRAY rows, int count)
{
    JpegRun& run = jpeg_run(cinfo);
    int result = 0;
    if (run.pipe) {
        result = pipe_rows(cinfo, *run.pipe, count);
    }
    for (int i = 0; !run.pipe && i < count && result >= 0; i++) {
        memcpy(run.jpeg_row_buffer, jpeg_indexes(cinfo, rows[i]), run.reading->info.layout.width);
        result = put_buffer_row(run);
    }
    if (result == STOPPED_BY_USER) {
        run.decoding->jpeg_failed = true;
        read_stopped(*run.reading);
        jpeg_stop(cinfo, "");
    }
    if (result < 0 || take_input_critical(run.reading->input)) {
        jpeg_stop(cinfo, "Can't read JPEG file");
    }
}

void on_header_miv(j_decompress_ptr cinfo)
{
    take_picture_size(cinfo);
    JpegRun& run = jpeg_run(cinfo);
    run.jpeg_row_buffer = new (std::nothrow) uint8_t[run.reading->info.layout.width];
    if (!run.jpeg_row_buffer) {
        jpeg_stop(cinfo, "Out of memory");
    }
    run.hooks = JpegHooks{on_output_start_miv, on_colour_map_miv, on_rows_miv, on_output_end};
}

void on_header_info(j_decompress_ptr cinfo)
{
    PictureInfo& info = jpeg_info(cinfo);
    info.colours = JPEG_COLOUR;
    if (grey_file(cinfo)) {
        cinfo->out_color_space = JCS_GRAYSCALE;
        info.colours = JPEG_GREY;
    }
    take_width_and_height(cinfo);
    jpeg_stop(cinfo, "");
}

int jpeg_decode(PictureReading& reading, const char* name, RowSink sink)
{
    // The buffer belongs to this run only, however the run ends.
    struct ReleaseRowBuffer {
        JpegRun run{};
        ~ReleaseRowBuffer() { delete[] run.jpeg_row_buffer; }
    } owner;
    reading.jpeg.row_sink = sink;
    run_jpeg_with(reading, name, JPEG_MIV, owner.run);
    return reading.jpeg.jpeg_failed ? 0 : 1;
}

int jpeg_read_info(PictureReading& reading, const char* name)
{
    run_jpeg(reading, name, JPEG_INFO);
    return reading.jpeg.jpeg_failed ? 0 : 1;
}

int jpeg_decode(const char* name, RowSink sink)
{
    return jpeg_decode(main_reading, name, sink);
}

int jpeg_read_info(const char* name)
{
    return jpeg_read_info(main_reading, name);
}
