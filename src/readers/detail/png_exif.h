// The orientation of a PNG's eXIf chunk.
#pragma once
#include "readers/picture_file.h"
#include <cstdint>

// The chunks before the picture's data are walked from the file's start,
// each passed over by moving in the file, which is left where it was (the
// library's reading is not disturbed); upright without an eXIf chunk there
// or when it cannot be read.
uint8_t png_exif_orientation(PictureFile& file);
