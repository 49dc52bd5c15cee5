// A PNG's eXIf chunk found among the chunks before its picture's data.
#include "readers/detail/png_exif.h"
#include "readers/exif_orientation.h"
#include "readers/row_layout.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t SIGNATURE = 8;
constexpr size_t CHUNK_HEADER = 8; // the length, the type
constexpr size_t CHUNK_CRC = 4;
// Writers put the chunk after IHDR, among a few others.
constexpr int MOST_CHUNKS = 64;
// The orientation is in the first directory, near the data's start.
constexpr size_t MOST_EXIF_BYTES = size_t(64) << 10;

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint8_t walk_to_exif(PictureFile& file)
{
    uint64_t at = SIGNATURE;
    for (int n = 0; n < MOST_CHUNKS && at + CHUNK_HEADER <= file.size; ++n) {
        uint8_t header[CHUNK_HEADER];
        if (!seek_picture_file(file, at) ||
            read_picture_file(file, header, CHUNK_HEADER) != CHUNK_HEADER) {
            break;
        }
        uint32_t length = be32(header);
        const uint8_t* type = header + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(type, "eXIf", 4) == 0) {
            std::vector<uint8_t> exif(std::min<size_t>(length, MOST_EXIF_BYTES));
            size_t got = read_picture_file(file, exif.data(), exif.size());
            return exif_chunk_orientation(exif.data(), got);
        }
        at += CHUNK_HEADER + uint64_t(length) + CHUNK_CRC;
    }
    return ORIENTATION_UPRIGHT;
}

} // namespace

uint8_t png_exif_orientation(PictureFile& file)
{
    uint32_t was = file.position;
    uint8_t orientation = walk_to_exif(file);
    seek_picture_file(file, was);
    return orientation;
}
