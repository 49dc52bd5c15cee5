// The JPEG reader on the JPEG library: a showing (whose hooks are the
// viewer's), MIV rows, header only.
#pragma once
#include "readers/picture.h"

enum JpegUse { JPEG_SHOW = 0, JPEG_MIV = 1, JPEG_INFO = 2 };

// What a JPEG decoding keeps beyond one run: how the last run ended and
// where a MIV run's rows go. What a run needs while the library works
// (JpegRun, detail/jpeg_hooks.h) lives in the frame of whoever starts it.
struct JpegDecoding {
    bool jpeg_failed;   // the run failed with a message, or ESC stopped a making
    bool jpeg_key_stop; // a key stopped the display
    bool jpeg_hicolor;  // the display mode is a HiColor mode
    uint16_t jpeg_screen_row;
    RowSink row_sink; // set by jpeg_decode
};

// The main thread's decoding (main_reading's).
extern JpegDecoding& main_jpeg;

// 1 when the library ran to its end, 0 otherwise.
int run_jpeg(const char* name, JpegUse use);
// Delivers every row as palette indexes after setting the palette.
int jpeg_decode(const char* name, RowSink sink);
// Name, width, height and colours (257 colour, 258 grey scale) from the header.
int jpeg_read_info(const char* name);
// The same on any reading (its input, JPEG decoding, PictureInfo and port);
// those above work on the main thread's.
int run_jpeg(PictureReading& reading, const char* name, JpegUse use);
int jpeg_decode(PictureReading& reading, const char* name, RowSink sink);
int jpeg_read_info(PictureReading& reading, const char* name);
