// The JPEG reader on the JPEG library: show, MIV rows, header only.
#pragma once
#include "readers/picture.h"

enum JpegUse { JPEG_SHOW = 0, JPEG_MIV = 1, JPEG_INFO = 2 };

extern bool jpeg_failed;
extern bool jpeg_key_stop;
extern bool jpeg_hicolor;
extern uint16_t jpeg_screen_row;

int run_jpeg(const char* name, JpegUse use);
int show_jpeg(const char* name);
int jpeg_decode(const char* name, RowSink sink);
int jpeg_read_info(const char* name);
