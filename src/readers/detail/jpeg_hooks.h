// What run_jpeg and the hooks of its three uses share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

extern JpegHooks jpeg_hooks;
extern uint8_t* jpeg_row_buffer;

// Ends the run at once: back to the end of run_jpeg, which shows a
// non-empty message ("" stops silently). Never returns; it jumps over the
// caller's frames, so no object with a destructor may be alive there.
[[noreturn]] void jpeg_stop(j_decompress_ptr cinfo, const char* message);

// Header hooks of the uses.
void on_header_show(j_decompress_ptr cinfo);
void on_header_miv(j_decompress_ptr cinfo);
void on_header_info(j_decompress_ptr cinfo);

// Shared by the show and MIV header hooks: grey-scale output for a grey
// file, width and height into PictureInfo, colours 0.
void take_picture_size(j_decompress_ptr cinfo);
// One-pass quantizing to 256 colours with Floyd-Steinberg dithering, by our
// quantizer on the library's unquantized rows; set in the output-start hook.
void quantize_to_256(j_decompress_ptr cinfo);
// Whether quantize_to_256 was set for this run.
bool jpeg_quantizing(j_decompress_ptr cinfo);
// The colour map as 6-bit palette entries (a grey map gives all three
// levels); answers the number of entries.
int jpeg_colour_map(j_decompress_ptr cinfo, uint8_t palette[][3]);
// The palette indexes of one row the library delivered, until the next call.
const uint8_t* jpeg_indexes(j_decompress_ptr cinfo, const JSAMPLE* row);
void on_output_end(j_decompress_ptr cinfo);
