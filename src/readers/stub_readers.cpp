// Placeholders until the real readers code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "readers/gif.h"

// Empty braces make the int 0, here and in the other int stubs below; picture_info is left as it
// was.
int gif_read_info(const char* name) { return {}; }
int gif_decode(const char* name, RowSink sink) { return {}; }
int read_gif_header(const char* name) { return {}; }
void read_colour_table(int entries) {}
int decode_gif_rows(int width) { return {}; }
RowSink row_sink{};

#include "readers/input_buffer.h"

int alloc_input_buffer() { return {}; }
void free_input_buffer() {}
int open_input(const char* name, PicKind kind) { return {}; }
void close_input() {}
void reset_input() {}
int read_byte() { return {}; }
// The byte is dropped: a read_byte after it still gives 0.
void unread_byte(uint8_t b) {}
int read_bytes(uint8_t* dest, int n) { return {}; }
uint16_t input_buffer_seg{};
uint16_t input_handle{};
PicKind input_kind{};
uint16_t available{};
int16_t read_pos{};

#include "readers/jpeg.h"

int run_jpeg(const char* name, JpegUse use) { return {}; }
int show_jpeg(const char* name) { return {}; }
int jpeg_decode(const char* name, RowSink sink) { return {}; }
int jpeg_read_info(const char* name) { return {}; }
bool jpeg_failed{};
bool jpeg_key_stop{};
bool jpeg_hicolor{};
uint16_t jpeg_screen_row{};

#include "readers/lzw.h"

void lzw_reset(int code_size) {}
int lzw_next_code() { return {}; }
// Answers 0 without changing lzw or delivering a row.
int lzw_decode(int width) { return {}; }
LzwState lzw{};

#include "readers/picture.h"

int read_picture_info(const char* name, PicKind kind) { return {}; }
int show_picture(const char* name, PicKind kind) { return {}; }
// The sink is not called, so a caller waiting for a first row gets only the 0.
int decode_picture(const char* name, PicKind kind, RowSink sink) { return {}; }
int make_miv_for_group(const char* name, PicKind kind) { return {}; }
// The WebP reader writes the name, size, layout and colours it finds into picture_info, so this
// object has to exist even while the functions above do nothing.
PictureInfo picture_info{};
