// The full-screen picture viewer: a picture by its kind, a GIF, a JPEG.
#pragma once
#include "readers/picture.h"
#include <cstdint>

// The viewer of the picture's kind (a kind other than GIF or JPEG gives 0).
int show_picture(const char* name, PicKind kind);
int show_gif(const char* path);
// 1 when the picture reached the screen (whether or not it was drawn to its
// end), 0 when the file could not be opened or its header not read.
int show_jpeg(const char* name);
int gif_screen_row(uint8_t* row, uint16_t length);
