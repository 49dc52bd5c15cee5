// The orientation of a WebP's EXIF chunk.
#pragma once
#include "readers/picture_file.h"
#include <cstddef>
#include <cstdint>

// `start` is the file's first bytes, read already. An extended file (VP8X)
// whose flags say it has an EXIF chunk is walked chunk by chunk, the
// picture's data passed over by moving in the file, which is left where it
// was; upright without the chunk or when it cannot be found or read.
uint8_t webp_exif_orientation(PictureFile& file, const uint8_t* start, size_t length);
