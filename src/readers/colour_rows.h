// The rows of a picture without a palette on their way to a RowSink: laid
// over black, then quantized to 256 colours (the one-pass quantizer with
// Floyd-Steinberg dithering that JPEG pictures go through, its grey map for
// a grey picture) or handed over as RGB rows.
#pragma once
#include "readers/jpeg_quantize.h"
#include "readers/picture.h"
#include "readers/row_pipe.h"
#include <cstdint>
#include <memory>

struct RowPipeStop {
    void operator()(RowPipe* pipe) const { stop_row_pipe(pipe); }
};

struct ColourRows {
    RowSink sink = nullptr;
    RowForm form = ROWS_INDEXES;
    bool grey = false;
    uint16_t width = 0;
    std::unique_ptr<JpegQuantizer> quantizer;
    std::unique_ptr<int16_t[]> errors;
    std::unique_ptr<uint8_t[]> samples; // one row over black: grey or RGB
    std::unique_ptr<uint8_t[]> indexes; // one row
    // Quantizing threads, for rows of a known count: the last one put
    // hands every row still in the pipe to the sink.
    std::unique_ptr<RowPipe, RowPipeStop> pipe;
    uint32_t height = 0;
    uint32_t rows_put = 0;
};

// Ready for rows of `width` pixels. For indexes the quantizer's colour map
// becomes the palette of `info`; colours becomes 0 either way, as after a
// JPEG decoding. A `height` (the rows to come) lets the quantizing run on
// threads of its own where `cpus` (those the reading may use) allow
// (`fast_rows`: the rows come faster than one thread quantizes them), with
// `pipe_rows` between them and the decoding. 0 when there is no memory.
int start_colour_rows(ColourRows& rows, PictureInfo& info, uint16_t width, bool grey, RowForm form,
                      RowSink sink, uint32_t height = 0, int cpus = 1, bool fast_rows = false,
                      size_t pipe_rows = PIPE_ROWS);
// One row of `channels` 8-bit samples a pixel (1 grey, 2 grey and alpha,
// 3 RGB, 4 RGBA), laid over black and handed to the sink: its answer (with
// threads, for the rows they had ready, and for all at the last row).
int put_colour_row(ColourRows& rows, const uint8_t* pixels, int channels);
// Where a decoder may lay the next row itself, already over black: RGB, or
// grey levels for a grey picture's indexes. put_laid_colour_row hands it
// on as put_colour_row would.
uint8_t* colour_row_room(ColourRows& rows);
int put_laid_colour_row(ColourRows& rows);
// The rows still with the threads to the sink, as a decoding that fails
// part way hands on what it decoded before; nothing without threads.
void flush_colour_rows(ColourRows& rows);
void end_colour_rows(ColourRows& rows);
struct PictureReading;

// For a library that decodes the whole picture (the reading's PictureInfo
// size) before its first row: the size checked against MAX_HELD_PIXELS,
// then the rows of the layout's width started for a colour picture; 0
// after "Picture too big: NAME" or "Out of memory". The quantizing threads
// leave a CPU to each of the library's own threads that run while rows
// come.
int start_held_colour_rows(ColourRows& rows, PictureReading& reading, const char* name,
                           RowForm form, RowSink sink, bool fast_rows, int library_threads);

// A sample of the given opacity laid over black, rounded.
inline uint8_t over_black(int sample, int alpha)
{
    return uint8_t((sample * alpha + 127) / 255);
}
