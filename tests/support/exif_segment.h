// APP1 "Exif" segments written byte by byte, to give test JPEGs an
// orientation (or a damaged one) the program must read.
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
