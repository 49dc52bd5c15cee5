// Exif data written byte by byte, to give test pictures an orientation (or
// a damaged one) the program must read: a JPEG's APP1 "Exif" segment, a
// PNG's eXIf chunk, a WebP's EXIF chunk.
#pragma once
#include <cstdint>
#include <string>

// TIFF types an orientation may be stored as.
constexpr uint16_t EXIF_SHORT = 3;
constexpr uint16_t EXIF_LONG = 4;
constexpr uint16_t EXIF_SLONG = 9;

// The payload of an APP1 segment (after its length bytes): "Exif\0\0", a
// TIFF header in either byte order and a first directory whose entries are
// `before` filler tags, then the orientation tag with `value` (of `type`).
std::string exif_payload(uint16_t value, bool big_endian, int before = 0,
                         uint16_t type = EXIF_SHORT);
// A JPEG with an APP1 segment of that payload right after its start marker.
std::string with_app1(const std::string& jpeg, const std::string& payload);
// The TIFF data alone (the payload after "Exif\0\0"), as a PNG's eXIf and
// a WebP's EXIF chunk hold it.
std::string tiff_payload(uint16_t value, bool big_endian, int before = 0,
                         uint16_t type = EXIF_SHORT);
// A PNG with an eXIf chunk of `exif` right after its IHDR.
std::string with_exif_chunk(const std::string& png, const std::string& exif);
// A WebP of width x height with an EXIF chunk of `exif` at its end: a still
// picture of one chunk put in the extended form, an extended one (an
// animation) given the chunk and its flag.
std::string with_webp_exif(const std::string& webp, int width, int height, const std::string& exif);
