// Running the JPEG library on a PIC: error and trace hooks, the byte source
// served from the input buffer, and the steps of one decompression.
#include "platform/dos.h"
#include "platform/memory.h"
#include "readers/input_buffer.h"
#include "readers/jpeg.h"
#include "readers/jpeg_hooks.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <jerror.h>
#include <utility>

bool jpeg_failed;
bool jpeg_key_stop;
bool jpeg_hicolor;
uint16_t jpeg_screen_row;
JpegHooks jpeg_hooks;

constexpr size_t JPEG_MESSAGE_LENGTH = 80;
// The library may take a quarter of the machine's memory, and 2 GiB at most,
// for one picture (a progressive file's coefficients are held whole).
constexpr uint64_t JPEG_MEMORY_SHARE = 4;
constexpr uint64_t JPEG_MEMORY_MAX = uint64_t(2) << 30;

static jpeg_decompress_struct jpeg_info;
static jpeg_error_mgr jpeg_errors;
static jpeg_source_mgr jpeg_source;
static jpeg_progress_mgr jpeg_progress;
static JpegUse jpeg_use;
static jmp_buf jpeg_resume;
// What the run ended with: a message to show, and an exception caught in a
// hook the library called, to be thrown again once the library is gone.
static char jpeg_message[JMSG_LENGTH_MAX];
static std::exception_ptr jpeg_exception;

void jpeg_stop(j_decompress_ptr, const char* message)
{
    snprintf(jpeg_message, JPEG_MESSAGE_LENGTH + 1, "%s", message);
    if (jpeg_message[0])
        jpeg_failed = true;
    longjmp(jpeg_resume, 1);
}

// Memory beyond the share: the library asks for its backing store, which
// this build does not have.
[[noreturn]] static void on_jpeg_error(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        snprintf(text, sizeof text, "Picture too big: %s", picture_info.name);
    else
        (*cinfo->err->format_message)(cinfo, text);
    jpeg_stop(&jpeg_info, text);
}

// An exception must not unwind through the library's frames: a callback
// keeps it and leaves through the error exit; run_jpeg throws it again.
static void keep_exception()
{
    jpeg_exception = std::current_exception();
}

static void on_jpeg_trace(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    try {
        dos_printf("%s\n", text);
    } catch (...) {
        keep_exception();
    }
    if (jpeg_exception)
        jpeg_stop(&jpeg_info, "");
}

static void on_jpeg_quiet(j_common_ptr) {}

// The library's own long work before the first row (all the scans of a
// progressive file are read then) looks at the keyboard too: any key ends a
// showing, ESC a making. From the first row on, the row hooks look.
static void on_jpeg_progress(j_common_ptr)
{
    bool stop = false;
    try {
        if (key_waiting())
            stop = read_key() == KEY_ESC || jpeg_use == JPEG_SHOW;
    } catch (...) {
        keep_exception();
    }
    if (stop && jpeg_use == JPEG_SHOW)
        jpeg_key_stop = true;
    else if (stop)
        jpeg_failed = true;
    if (stop || jpeg_exception)
        jpeg_stop(&jpeg_info, "");
}

static void set_up_memory_and_progress(JpegUse use)
{
    uint64_t share = host_memory_size() / JPEG_MEMORY_SHARE;
    jpeg_info.mem->max_memory_to_use =
        long(share > 0 ? std::min(share, JPEG_MEMORY_MAX) : JPEG_MEMORY_MAX);
    jpeg_use = use;
    jpeg_progress = jpeg_progress_mgr{};
    jpeg_progress.progress_monitor = on_jpeg_progress;
}

static void init_source(j_decompress_ptr) {}
static void term_source(j_decompress_ptr) {}

// Hands the library every byte of the input buffer at once. read_byte
// refills it when empty; at the end of the file it holds FF D9.
static boolean fill_input_buffer(j_decompress_ptr cinfo)
{
    int b = 0;
    try {
        b = read_byte();
    } catch (...) {
        keep_exception();
    }
    if (jpeg_exception)
        jpeg_stop(cinfo, "");
    unread_byte(uint8_t(b));
    jpeg_source.next_input_byte = far_ptr(input_buffer_seg, uint16_t(read_pos));
    jpeg_source.bytes_in_buffer = available;
    read_pos = int16_t(read_pos + available);
    available = 0;
    return TRUE;
}

static void skip_input_data(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    while (count > long(jpeg_source.bytes_in_buffer)) {
        count -= long(jpeg_source.bytes_in_buffer);
        fill_input_buffer(cinfo);
    }
    jpeg_source.next_input_byte += count;
    jpeg_source.bytes_in_buffer -= size_t(count);
}

static void set_up_errors(JpegUse use)
{
    jpeg_info.err = jpeg_std_error(&jpeg_errors);
    jpeg_errors.error_exit = on_jpeg_error;
    // Only the first warning of a run reaches the trace hook.
    jpeg_errors.output_message = use == JPEG_SHOW ? on_jpeg_trace : on_jpeg_quiet;
    jpeg_errors.trace_level = 0;
    jpeg_errors.num_warnings = 0;
}

static void set_up_source()
{
    jpeg_source.init_source = init_source;
    jpeg_source.fill_input_buffer = fill_input_buffer;
    jpeg_source.skip_input_data = skip_input_data;
    jpeg_source.resync_to_restart = jpeg_resync_to_restart;
    jpeg_source.term_source = term_source;
    jpeg_source.next_input_byte = nullptr;
    jpeg_source.bytes_in_buffer = 0;
    jpeg_info.src = &jpeg_source;
}

static JpegHeaderHook header_hook(JpegUse use, const JpegRun& run)
{
    if (run.on_header)
        return run.on_header;
    switch (use) {
    case JPEG_SHOW:
        return nullptr; // the viewer gives its own
    case JPEG_MIV:
        return on_header_miv;
    default:
        return on_header_info;
    }
}

JpegRun& jpeg_run(j_decompress_ptr cinfo)
{
    return *static_cast<JpegRun*>(cinfo->client_data);
}

static void deliver_rows(j_decompress_ptr cinfo)
{
    int row_bytes = int(cinfo->output_width) * cinfo->output_components;
    int group = cinfo->rec_outbuf_height;
    JSAMPARRAY rows =
        (*cinfo->mem->alloc_sarray)(j_common_ptr(cinfo), JPOOL_IMAGE, JDIMENSION(row_bytes), group);
    const JpegRun& run = jpeg_run(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        int count = int(jpeg_read_scanlines(cinfo, rows, JDIMENSION(group)));
        for (int i = 0; run.cmyk && i < count; ++i) {
            cmyk_to_rgb(rows[i], cinfo->output_width, run.inverted);
        }
        jpeg_hooks.rows(cinfo, rows, count);
    }
}

// The library's part of the run. Whatever it keeps between setjmp and a
// long jump back is global, so nothing here needs to be volatile.
static int run_library(const char* name, JpegUse use, JpegRun& run)
{
    set_up_errors(use);
    if (setjmp(jpeg_resume))
        return 0;
    jpeg_create_decompress(&jpeg_info);
    jpeg_info.client_data = &run; // creating keeps the last run's
    set_up_memory_and_progress(use);
    JpegHeaderHook on_header = header_hook(use, run);
    jpeg_hooks = JpegHooks{};
    snprintf(picture_info.name, sizeof picture_info.name, "%s", name);
    set_up_source();
    // Exif data, for the orientation.
    jpeg_save_markers(&jpeg_info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&jpeg_info, TRUE);
    // The library's default output for CMYK and YCCK files is CMYK.
    run.cmyk = jpeg_info.out_color_space == JCS_CMYK;
    run.inverted = jpeg_info.saw_Adobe_marker;
    if (on_header)
        on_header(&jpeg_info);
    if (!jpeg_hooks.output_start || !jpeg_hooks.colour_map || !jpeg_hooks.rows ||
        !jpeg_hooks.output_end)
        jpeg_stop(&jpeg_info, ""); // a use without output
    jpeg_hooks.output_start(&jpeg_info);
    jpeg_info.progress = &jpeg_progress;
    jpeg_start_decompress(&jpeg_info);
    jpeg_info.progress = nullptr;
    if (jpeg_quantizing(&jpeg_info))
        jpeg_hooks.colour_map(&jpeg_info);
    deliver_rows(&jpeg_info);
    jpeg_finish_decompress(&jpeg_info);
    jpeg_hooks.output_end(&jpeg_info);
    return 1;
}

int run_jpeg(const char* name, JpegUse use)
{
    JpegRun run{};
    return run_jpeg_with(name, use, run);
}

int run_jpeg_with(const char* name, JpegUse use, JpegRun& run)
{
    if (!open_input(name, PIC_KIND_JPEG)) {
        // Said as for a GIF: Enter, F3 or F1 doing nothing would look like
        // success (a file in a directory that may be read but not searched).
        char message[JMSG_LENGTH_MAX];
        snprintf(message, sizeof message, "Cannot open JPEG %s", name);
        message_box(message);
        jpeg_failed = true;
        return 0;
    }
    jpeg_failed = false;
    run.quantizing = nullptr;
    run.cmyk = false;
    jpeg_message[0] = 0;
    jpeg_exception = nullptr;
    int ran = 0;
    try {
        ran = run_library(name, use, run);
    } catch (...) {
        jpeg_destroy_decompress(&jpeg_info);
        close_input();
        throw;
    }
    jpeg_destroy_decompress(&jpeg_info);
    close_input();
    if (jpeg_exception)
        std::rethrow_exception(std::exchange(jpeg_exception, nullptr));
    if (jpeg_message[0])
        message_box(jpeg_message);
    return ran;
}
