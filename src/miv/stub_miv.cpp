// Placeholders until the real miv code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "miv/dither.h"

void dither_miv() {}

#include "miv/resample.h"

// Empty braces make an int 0, so the caller gets 0 at once and no row is read.
int make_grey_miv(const char* name, PicKind kind) { return {}; }
int make_colour_miv(const char* name, PicKind kind) { return {}; }
int begin_resample(bool colour) { return {}; }
int grey_row_sink(uint8_t* row, uint16_t length) { return {}; }
int colour_row_sink(uint8_t* row, uint16_t length) { return {}; }
void resample_row_grey(uint8_t* row, uint16_t length) {}
void resample_row_colour(const uint8_t* row, uint16_t length) {}
int grey_level(int index) { return {}; }
void show_progress(int row_number) {}
// The braces leave its pointers null, and a null part of target stands for the PixelBlock or
// current_header.
ResampleState resample{};
