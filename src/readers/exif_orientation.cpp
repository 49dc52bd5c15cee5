// Reading the orientation tag out of Exif data, every offset checked
// against the segment's length before it is used.
#include "readers/exif_orientation.h"
#include "readers/row_layout.h"
#include <cstring>

namespace {

constexpr uint16_t ORIENTATION_TAG = 0x0112;
// Cameras store the value as a short, as the standard has it, or as a
// long, signed or not.
constexpr uint16_t TYPE_SHORT = 3;
constexpr uint16_t TYPE_LONG = 4;
constexpr uint16_t TYPE_SLONG = 9;
constexpr size_t TIFF_START = 6; // after "Exif\0\0"
constexpr size_t ENTRY_BYTES = 12;

struct Tiff {
    const uint8_t* bytes;
    size_t length;
    bool big_endian;

    // Subtracting avoids the overflow offset + n could have; the first test keeps the subtraction
    // from wrapping.
    bool has(size_t offset, size_t n) const { return offset <= length && n <= length - offset; }
    uint32_t get16(size_t offset) const
    {
        const uint8_t* p = bytes + offset;
        return big_endian ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
    }
    uint32_t get32(size_t offset) const
    {
        uint32_t hi = get16(offset + (big_endian ? 0 : 2));
        uint32_t lo = get16(offset + (big_endian ? 2 : 0));
        return hi << 16 | lo;
    }
};

} // namespace

bool is_exif_segment(const uint8_t* data, size_t length)
{
    return data && length >= TIFF_START && std::memcmp(data, "Exif\0\0", TIFF_START) == 0;
}

uint8_t exif_orientation(const uint8_t* data, size_t length)
{
    if (!is_exif_segment(data, length)) {
        return ORIENTATION_UPRIGHT;
    }
    return tiff_orientation(data + TIFF_START, length - TIFF_START);
}

uint8_t exif_chunk_orientation(const uint8_t* data, size_t length)
{
    return is_exif_segment(data, length) ? exif_orientation(data, length)
                                         : tiff_orientation(data, length);
}

uint8_t tiff_orientation(const uint8_t* data, size_t length)
{
    if (!data || length < 8) {
        return ORIENTATION_UPRIGHT;
    }
    Tiff tiff{data, length, false};
    if (std::memcmp(tiff.bytes, "MM", 2) == 0) {
        tiff.big_endian = true;
    } else if (std::memcmp(tiff.bytes, "II", 2) != 0) {
        return ORIENTATION_UPRIGHT;
    }
    if (tiff.get16(2) != 42) {
        return ORIENTATION_UPRIGHT;
    }
    size_t directory = tiff.get32(4);
    if (!tiff.has(directory, 2)) {
        return ORIENTATION_UPRIGHT;
    }
    uint32_t entries = tiff.get16(directory);
    for (uint32_t i = 0; i < entries; ++i) {
        size_t entry = directory + 2 + i * ENTRY_BYTES;
        if (!tiff.has(entry, ENTRY_BYTES)) {
            break;
        }
        if (tiff.get16(entry) != ORIENTATION_TAG) {
            continue;
        }
        uint32_t type = tiff.get16(entry + 2);
        bool wide = type == TYPE_LONG || type == TYPE_SLONG;
        // A short sits at the start of the value field; a long fills it.
        uint32_t value = wide ? tiff.get32(entry + 8) : tiff.get16(entry + 8);
        bool usable = (type == TYPE_SHORT || wide) && tiff.get32(entry + 4) >= 1 &&
                      value >= ORIENTATION_UPRIGHT && value <= ORIENTATION_LAST;
        return usable ? uint8_t(value) : ORIENTATION_UPRIGHT;
    }
    return ORIENTATION_UPRIGHT;
}
