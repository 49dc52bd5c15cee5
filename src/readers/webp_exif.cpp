// A WebP's EXIF chunk found among its chunks, for the orientation.
#include "readers/detail/webp_exif.h"
#include "readers/exif_orientation.h"
#include "readers/row_layout.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t RIFF_HEADER = 12;  // "RIFF", the size, "WEBP"
constexpr size_t CHUNK_HEADER = 8;  // the type, the size
constexpr size_t VP8X_FLAGS = 20;   // the first byte of the VP8X chunk's data
constexpr uint8_t EXIF_FLAG = 0x08; // of those flags
// The chunk comes after the picture's; an animation's frames before it are
// passed over up to this many chunks in all.
constexpr int MOST_CHUNKS = 256;
// The orientation is in the first directory, near the data's start: a
// larger chunk (a camera's thumbnail with it) is read this far.
constexpr size_t MOST_EXIF_BYTES = size_t(64) << 10;

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint8_t walk_to_exif(PictureFile& file)
{
    uint64_t at = RIFF_HEADER;
    for (int n = 0; n < MOST_CHUNKS && at + CHUNK_HEADER <= file.size; ++n) {
        uint8_t header[CHUNK_HEADER];
        if (!seek_picture_file(file, at) ||
            read_picture_file(file, header, CHUNK_HEADER) != CHUNK_HEADER) {
            break;
        }
        uint32_t size = le32(header + 4);
        if (std::memcmp(header, "EXIF", 4) == 0) {
            std::vector<uint8_t> exif(std::min<size_t>(size, MOST_EXIF_BYTES));
            size_t got = read_picture_file(file, exif.data(), exif.size());
            return exif_chunk_orientation(exif.data(), got);
        }
        at += CHUNK_HEADER + size + (size & 1);
    }
    return ORIENTATION_UPRIGHT;
}

} // namespace

uint8_t webp_exif_orientation(PictureFile& file, const uint8_t* start, size_t length)
{
    if (length <= VP8X_FLAGS || std::memcmp(start + RIFF_HEADER, "VP8X", 4) != 0 ||
        !(start[VP8X_FLAGS] & EXIF_FLAG)) {
        return ORIENTATION_UPRIGHT;
    }
    uint32_t was = file.position;
    uint8_t orientation = walk_to_exif(file);
    seek_picture_file(file, was);
    return orientation;
}
