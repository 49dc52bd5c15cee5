// The orientation an APP1 "Exif" segment gives a picture.
#pragma once
#include <cstddef>
#include <cstdint>

// Whether an APP1 segment (after its length bytes) holds Exif data.
bool is_exif_segment(const uint8_t* data, size_t length);

// `data` is the segment after its length bytes. The value of tag 0112h in
// the first directory of its TIFF data (either byte order; a short, a long
// or a signed long), 1..8; 1 for a segment that is not Exif, is damaged, or
// holds no such value.
uint8_t exif_orientation(const uint8_t* data, size_t length);
