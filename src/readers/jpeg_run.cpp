// Running the JPEG library on a PIC: error and trace hooks, the byte source
// served from the input buffer, and the steps of one decompression.
#include "platform/dos.h"
#include "readers/input_buffer.h"
#include "readers/jpeg.h"
#include "readers/jpeg_hooks.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include "readers/row_pipe.h"
#include "textui/keys.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <jerror.h>
#include <utility>

JpegDecoding& main_jpeg = main_reading.jpeg;

constexpr size_t JPEG_MESSAGE_LENGTH = 80;

static JpegRun& run_of(j_common_ptr cinfo)
{
    return *static_cast<JpegRun*>(cinfo->client_data);
}

JpegRun& jpeg_run(j_decompress_ptr cinfo)
{
    return *static_cast<JpegRun*>(cinfo->client_data);
}

PictureInfo& jpeg_info(j_decompress_ptr cinfo)
{
    return jpeg_run(cinfo).reading->info;
}

void jpeg_stop(j_decompress_ptr cinfo, const char* message)
{
    JpegRun& run = jpeg_run(cinfo);
    snprintf(run.message, JPEG_MESSAGE_LENGTH + 1, "%s", message);
    if (run.message[0]) {
        run.decoding->jpeg_failed = true;
    }
    longjmp(run.resume, 1);
}

// Memory beyond the share: the library asks for its backing store, which
// this build does not have.
[[noreturn]] static void on_jpeg_error(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE) {
        snprintf(text, sizeof text, "Picture too big: %s", run_of(cinfo).reading->info.name);
    } else {
        (*cinfo->err->format_message)(cinfo, text);
    }
    jpeg_stop(&run_of(cinfo).info, text);
}

// An exception must not unwind through the library's frames: a callback
// keeps it in the reading and leaves through the error exit; run_jpeg
// throws it again.
static void keep_exception(JpegRun& run)
{
    hold_exception(*run.reading);
}

static void on_jpeg_trace(j_common_ptr cinfo)
{
    JpegRun& run = run_of(cinfo);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    try {
        dos_printf("%s\n", text);
    } catch (...) {
        keep_exception(run);
    }
    if (run.reading->held) {
        jpeg_stop(&run.info, "");
    }
}

static void on_jpeg_quiet(j_common_ptr) {}

// The library's own long work before the first row (all the scans of a
// progressive file are read then) looks at the keyboard too: any key ends a
// showing, ESC a making. From the first row on, the row hooks look.
static void on_jpeg_progress(j_common_ptr cinfo)
{
    JpegRun& run = run_of(cinfo);
    bool stop = false;
    try {
        int key = port_take_key(*run.reading->ui);
        stop = key != 0 && (key == KEY_ESC || run.use == JPEG_SHOW);
    } catch (...) {
        keep_exception(run);
    }
    if (stop && run.use == JPEG_SHOW) {
        run.decoding->jpeg_key_stop = true;
    } else if (stop) {
        run.decoding->jpeg_failed = true;
        read_stopped(*run.reading);
    }
    if (stop || run.reading->held) {
        jpeg_stop(&run.info, "");
    }
}

static void set_up_memory_and_progress(JpegRun& run)
{
    // Makings ahead on several threads share one making's memory; one that
    // runs short is made again in its turn with the whole share.
    run.info.mem->max_memory_to_use = jpeg_memory_limit(run.reading->memory_sharing);
    run.progress = jpeg_progress_mgr{};
    run.progress.progress_monitor = on_jpeg_progress;
}

static void init_source(j_decompress_ptr) {}
static void term_source(j_decompress_ptr) {}

// Hands the library every byte of the input buffer at once. read_byte
// refills it when empty; at the end of the file it holds FF D9.
static boolean fill_input_buffer(j_decompress_ptr cinfo)
{
    JpegRun& run = jpeg_run(cinfo);
    InputState& in = run.reading->input;
    int b = 0;
    try {
        b = read_byte(in);
    } catch (...) {
        keep_exception(run);
    }
    if (run.reading->held) {
        jpeg_stop(cinfo, "");
    }
    unread_byte(in, uint8_t(b));
    run.source.next_input_byte = in.buffer + uint16_t(in.read_pos);
    run.source.bytes_in_buffer = in.available;
    in.read_pos = int16_t(in.read_pos + in.available);
    in.available = 0;
    return TRUE;
}

static void skip_input_data(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr& source = jpeg_run(cinfo).source;
    if (count <= 0) {
        return;
    }
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        fill_input_buffer(cinfo);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= size_t(count);
}

static void set_up_errors(JpegRun& run)
{
    run.info.err = jpeg_std_error(&run.errors);
    run.errors.error_exit = on_jpeg_error;
    // Only the first warning of a run reaches the trace hook.
    run.errors.output_message = run.use == JPEG_SHOW ? on_jpeg_trace : on_jpeg_quiet;
    run.errors.trace_level = 0;
    run.errors.num_warnings = 0;
}

static void set_up_source(JpegRun& run)
{
    jpeg_source_mgr& source = run.source;
    source.init_source = init_source;
    source.fill_input_buffer = fill_input_buffer;
    source.skip_input_data = skip_input_data;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = term_source;
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;
    run.info.src = &source;
}

static JpegHeaderHook header_hook(const JpegRun& run)
{
    if (run.on_header) {
        return run.on_header;
    }
    switch (run.use) {
    case JPEG_SHOW:
        return nullptr; // the viewer gives its own
    case JPEG_MIV:
        return on_header_miv;
    default:
        return on_header_info;
    }
}

static void deliver_rows(JpegRun& run)
{
    j_decompress_ptr cinfo = &run.info;
    int row_bytes = int(cinfo->output_width) * cinfo->output_components;
    int group = cinfo->rec_outbuf_height;
    JSAMPARRAY rows =
        (*cinfo->mem->alloc_sarray)(j_common_ptr(cinfo), JPOOL_IMAGE, JDIMENSION(row_bytes), group);
    while (cinfo->output_scanline < cinfo->output_height) {
        int count = int(jpeg_read_scanlines(cinfo, rows, JDIMENSION(run.pipe ? 1 : group)));
        // The quantizing thread takes each row from the pipe's slot. The
        // library writes it where this core's cache keeps it, and one copy
        // hands it over: written straight into a slot the other core has
        // just read, its stores wait on that core (a tenth of the decoding).
        JSAMPROW slot = nullptr;
        if (run.pipe && count > 0) {
            slot = pipe_slot(*run.pipe);
            std::memcpy(slot, rows[0], size_t(row_bytes));
        }
        JSAMPARRAY into = run.pipe ? &slot : rows;
        for (int i = 0; run.cmyk && i < count; ++i) {
            cmyk_to_rgb(into[i], cinfo->output_width, run.inverted);
        }
        run.hooks.rows(cinfo, into, count);
    }
}

// The library's part of the run. Whatever it keeps between setjmp and a
// long jump back is in the run, outside this frame, so nothing here needs
// to be volatile.
static int run_library(const char* name, JpegRun& run)
{
    j_decompress_ptr cinfo = &run.info;
    set_up_errors(run);
    if (setjmp(run.resume)) {
        return 0;
    }
    cinfo->client_data = &run; // creating keeps it
    jpeg_create_decompress(cinfo);
    set_up_memory_and_progress(run);
    JpegHeaderHook on_header = header_hook(run);
    run.hooks = JpegHooks{};
    PictureInfo& info = run.reading->info;
    snprintf(info.name, sizeof info.name, "%s", name);
    set_up_source(run);
    // Exif data, for the orientation.
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    // The library's default output for CMYK and YCCK files is CMYK.
    run.cmyk = cinfo->out_color_space == JCS_CMYK;
    run.inverted = cinfo->saw_Adobe_marker;
    if (on_header) {
        on_header(cinfo);
    }
    const JpegHooks& hooks = run.hooks;
    if (!hooks.output_start || !hooks.colour_map || !hooks.rows || !hooks.output_end) {
        jpeg_stop(cinfo, ""); // a use without output
    }
    hooks.output_start(cinfo);
    cinfo->progress = &run.progress;
    jpeg_start_decompress(cinfo);
    cinfo->progress = nullptr;
    if (jpeg_quantizing(cinfo)) {
        hooks.colour_map(cinfo);
    }
    deliver_rows(run);
    jpeg_finish_decompress(cinfo);
    hooks.output_end(cinfo);
    return 1;
}

int run_jpeg(PictureReading& reading, const char* name, JpegUse use)
{
    JpegRun run{};
    return run_jpeg_with(reading, name, use, run);
}

int run_jpeg_with(PictureReading& reading, const char* name, JpegUse use, JpegRun& run)
{
    begin_read(reading);
    JpegDecoding& decoding = reading.jpeg;
    if (!open_input(reading.input, name, PIC_KIND_JPEG)) {
        // Said as for a GIF: Enter, F3 or F1 doing nothing would look like
        // success (a file in a directory that may be read but not searched).
        char message[JMSG_LENGTH_MAX];
        snprintf(message, sizeof message, "Cannot open JPEG %s", name);
        read_failed(reading, message);
        decoding.jpeg_failed = true;
        return 0;
    }
    decoding.jpeg_failed = false;
    run.reading = &reading;
    run.decoding = &decoding;
    run.use = use;
    run.quantizing = nullptr;
    run.pipe = nullptr;
    run.cmyk = false;
    run.message[0] = 0;
    int ran = 0;
    try {
        ran = run_library(name, run);
    } catch (...) {
        stop_row_pipe(std::exchange(run.pipe, nullptr));
        jpeg_destroy_decompress(&run.info);
        close_input(reading.input);
        throw;
    }
    stop_row_pipe(std::exchange(run.pipe, nullptr));
    jpeg_destroy_decompress(&run.info);
    close_input(reading.input);
    rethrow_held(reading);
    if (run.message[0]) {
        read_failed(reading, run.message);
    }
    return ran;
}

int run_jpeg(const char* name, JpegUse use)
{
    return run_jpeg(main_reading, name, use);
}

int run_jpeg_with(const char* name, JpegUse use, JpegRun& run)
{
    return run_jpeg_with(main_reading, name, use, run);
}
