// What run_jpeg and the hooks of its three uses share: the MIV and header
// uses are the reader's own, the showing is the viewer's (display/).
#pragma once
#include "readers/jpeg.h"
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <jpeglib.h>

// The hooks of one use, installed by its header hook. run_jpeg calls them
// between the library's steps, never from inside the library.
struct JpegHooks {
    void (*output_start)(j_decompress_ptr cinfo); // before decompression starts
    void (*colour_map)(j_decompress_ptr cinfo);   // when quantizing
    void (*rows)(j_decompress_ptr cinfo, JSAMPARRAY rows, int count);
    void (*output_end)(j_decompress_ptr cinfo);
};
using JpegHeaderHook = void (*)(j_decompress_ptr cinfo);

struct Quantizing; // jpeg_colours.cpp
struct RowPipe;    // jpeg_row_pipe.cpp
struct JpegQuantizer;
struct JpegShowing; // display/jpeg_viewer.cpp

// Everything one run of the library keeps: the library's own record and
// managers, where the error exit resumes, and what the hooks share. Its
// owner (run_jpeg, show_jpeg, jpeg_decode) keeps it in its frame and passes
// it to run_jpeg_with; the hooks reach it through client_data. Memory it
// points to comes from the library's image pool (but the row buffer), so it
// goes with the decompression however the run ends.
struct JpegRun {
    PictureReading* reading; // whose input the library reads, whose PictureInfo it fills
    JpegDecoding* decoding;  // the reading's, for the flags and the sink
    JpegUse use;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    jmp_buf resume; // where jpeg_stop continues: the end of run_jpeg_with
    // What the run ended with: a message to show once the library is gone
    // (an exception caught in a hook the library called waits in the
    // reading until then).
    char message[JMSG_LENGTH_MAX];
    JpegHooks hooks;
    // A CMYK or YCCK file: the library gives CMYK rows, which are turned
    // into RGB before a hook sees them. Inverted (0 is full ink) when the
    // file carries Adobe's marker, as Adobe's programs write them.
    bool cmyk, inverted;
    Quantizing* quantizing; // while our quantizer runs
    JpegShowing* showing;   // the show use's own state
    // The header hook of a use the reader has none of its own for (a
    // showing, which draws on the screen); without one the run stops silently.
    JpegHeaderHook on_header;
    // The MIV use's copy of one row for the sink: obtained by its header
    // hook, released by jpeg_decode.
    uint8_t* jpeg_row_buffer;
    // The MIV use's quantizing threads, when it has them.
    RowPipe* pipe;
};

JpegRun& jpeg_run(j_decompress_ptr cinfo);
// The memory the library may use for one picture of a making among
// `sharing` at once (jpeg_memory.cpp, which gives its large blocks too).
long jpeg_memory_limit(int sharing);
// The PictureInfo of the run's reading.
PictureInfo& jpeg_info(j_decompress_ptr cinfo);
// run_jpeg with the caller's run state, on a reading (the main thread's
// without one).
int run_jpeg_with(PictureReading& reading, const char* name, JpegUse use, JpegRun& run);
int run_jpeg_with(const char* name, JpegUse use, JpegRun& run);

// Ends the run at once: back to the end of run_jpeg, which shows a
// non-empty message ("" stops silently). Never returns; it jumps over the
// caller's frames, so no object with a destructor may be alive there.
[[noreturn]] void jpeg_stop(j_decompress_ptr cinfo, const char* message);

// Header hooks of the reader's own uses.
void on_header_miv(j_decompress_ptr cinfo);
void on_header_info(j_decompress_ptr cinfo);

// Shared by the show and MIV header hooks: grey-scale output for a grey
// file, width, height and layout into PictureInfo, colours 0.
void take_picture_size(j_decompress_ptr cinfo);
// The eighths of its size a picture's rows are decoded at for a MIV: the
// most that brings both sides within MAX_PICTURE_SIDE (all eight for a
// picture within it), never so few that a side falls below a MIV's or its
// own size; one eighth where nothing brings it within.
int miv_scale_eighths(uint32_t width, uint32_t height);
// The fewest eighths whose rows are at least cover_width x cover_height.
int eighths_covering(uint32_t width, uint32_t height, uint32_t cover_width, uint32_t cover_height);
// Decodes the rows at that many eighths of the picture's size.
void scale_rows(j_decompress_ptr cinfo, int eighths);
// Samples a pixel in the rows the hooks get (CMYK files give RGB).
int jpeg_row_components(j_decompress_ptr cinfo);
// Turns CMYK samples into RGB ones, in place (each pixel moves left).
void cmyk_to_rgb(uint8_t* samples, size_t pixels, bool inverted);

// One-pass quantizing to 256 colours with Floyd-Steinberg dithering, by our
// quantizer on the library's unquantized rows; set in the output-start hook.
void quantize_to_256(j_decompress_ptr cinfo);
// The same for rows of another width than the library's (a reduced picture).
void quantize_rows_of(j_decompress_ptr cinfo, int width);
// Whether the quantizer was set for this run.
bool jpeg_quantizing(j_decompress_ptr cinfo);
// The colour map as 6-bit palette entries (a grey map gives all three
// levels); answers the number of entries.
int jpeg_colour_map(j_decompress_ptr cinfo, uint8_t palette[][3]);
// The palette indexes of one row, until the next call; rows top to bottom.
const uint8_t* jpeg_indexes(j_decompress_ptr cinfo, const JSAMPLE* row);
void on_output_end(j_decompress_ptr cinfo);
// The run's quantizer, once quantize_to_256 has set it.
JpegQuantizer& jpeg_quantizer(j_decompress_ptr cinfo);
