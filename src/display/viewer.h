// The full-screen picture viewer: a picture by its kind, and the GIF viewer.
#pragma once
#include "readers/picture.h"
#include <cstdint>

// The viewer of the picture's kind (a kind other than GIF or JPEG gives 0).
int show_picture(const char* name, PicKind kind);
int show_gif(const char* path);
int gif_screen_row(uint8_t* row, uint16_t length);
