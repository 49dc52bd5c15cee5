// The orientation Exif data gives a picture: a JPEG's APP1 "Exif" segment,
// or the TIFF data of a PNG's eXIf chunk or a WebP's EXIF chunk.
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
// The same for TIFF data that starts at its byte order mark.
uint8_t tiff_orientation(const uint8_t* data, size_t length);
// Exif data as a PNG's eXIf or a WebP's EXIF chunk holds it: TIFF data,
// or the same after "Exif\0\0" as some writers put it.
uint8_t exif_chunk_orientation(const uint8_t* data, size_t length);
