// The full-screen picture viewer: a picture by its kind; a GIF, a JPEG, a
// PNG, WebP or HEIF picture.
#pragma once
#include "readers/picture.h"
#include <cstdint>

// The viewer of the picture's kind (a kind that is no picture gives 0).
int show_picture(const char* name, PicKind kind);
int show_gif(const char* path);
// 1 when the picture reached the screen (whether or not it was drawn to its
// end), 0 when the file could not be opened or its header not read.
int show_jpeg(const char* name);
// A showing's row sinks answer this: 1 to go on, STOPPED_BY_USER once a key
// was pressed (the key is taken).
int picture_key_stop();
// A palette picture whose header read has filled PictureInfo, shown as a
// GIF is: the kind's decoding delivers its rows of indexes on the main
// thread's reading. 1 once it was on screen.
int show_palette_picture(const char* path, PicKind kind);
// PNG, WebP and HEIF pictures: a palette picture as a GIF, any other as a
// JPEG is (HiColor where allowed, else our 256 colours), reduced to fit the
// screen when it is larger than every mode it may have. 0 when the file
// could not be read far enough to be shown, after the reader's message.
int show_library_picture(const char* path, PicKind kind);
