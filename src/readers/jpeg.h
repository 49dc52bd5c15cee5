// The JPEG reader on the JPEG library: a showing (whose hooks are the
// viewer's), MIV rows, header only.
#pragma once
#include "readers/picture.h"

enum JpegUse { JPEG_SHOW = 0, JPEG_MIV = 1, JPEG_INFO = 2 };

extern bool jpeg_failed;   // the run failed with a message, or ESC stopped a making
extern bool jpeg_key_stop; // a key stopped the display
extern bool jpeg_hicolor;  // the display mode is a HiColor mode
extern uint16_t jpeg_screen_row;

// 1 when the library ran to its end, 0 otherwise.
int run_jpeg(const char* name, JpegUse use);
// Delivers every row as palette indexes after setting the palette.
int jpeg_decode(const char* name, RowSink sink);
// Name, width, height and colours (257 colour, 258 grey scale) from the header.
int jpeg_read_info(const char* name);
