// The GIF reader: headers, colour tables and the first image's rows.
#pragma once
#include "readers/lzw.h"
#include "readers/picture.h"

constexpr int GIF_INPUT_FAILED = -1;
constexpr int GIF_NO_MEMORY = -10;
constexpr int GIF_BAD_CODE_SIZE = -20;

// One GIF reading's whole state besides its input (input_buffer.h).
struct GifReading {
    LzwState lzw;
    RowSink row_sink;  // where lzw_decode's rows go; set by gif_decode
    bool header_short; // the file ended inside the part of the header being read
};

// The main thread's reading (main_reading's).
extern GifReading& main_gif;

// 1 with PictureInfo filled, 0 after a message.
int gif_read_info(const char* name);
// Delivers the first image's rows to sink; 1 when all were delivered.
int gif_decode(const char* name, RowSink sink);
// 1 with the file left open at the image data, 0 after a message (file closed).
int read_gif_header(const char* name);
void read_colour_table(int entries);
int decode_gif_rows(int width);

// The same on any reading (its input, GIF reading, PictureInfo and port).
int gif_read_info(PictureReading& reading, const char* name);
int gif_decode(PictureReading& reading, const char* name, RowSink sink);
int read_gif_header(PictureReading& reading, const char* name);
void read_colour_table(PictureReading& reading, int entries);
int decode_gif_rows(PictureReading& reading, int width);
