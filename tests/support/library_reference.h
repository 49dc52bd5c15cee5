// PNG, WebP and HEIF pictures decoded by their libraries straight from
// memory, as 8-bit RGBA: the references the readers are checked with. And
// a turned HEIC of libheif's own making.
#pragma once
#include "support/picture_rows.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows of width x 4 from the top
    bool grey = false;
    // A palette PNG's entries, their alpha from its tRNS chunk.
    std::vector<std::array<uint8_t, 4>> palette;
};

RgbaPicture png_reference(const std::string& bytes);
// An animation gives its first frame on its canvas.
RgbaPicture webp_reference(const std::string& bytes);
// A still picture scaled by the library to width x height.
RgbaPicture webp_scaled_reference(const std::string& bytes, int width, int height);
// The primary image as shown, turned and mirrored as the file says.
RgbaPicture heif_reference(const std::string& bytes);

// The picture laid over black as the readers lay it, rounded: rows of RGB
// (channels 3) or of the first sample alone (1, a grey picture's level).
Rows laid_over_black(const RgbaPicture& ref, int channels);

// What the readers hand a sink as palette indexes: a palette PNG's own
// (the first entry of each pixel's colour) with its palette laid over
// black, any other picture quantized by the JPEG path's quantizer over the
// rows laid over black, with the quantizer's map; 6-bit levels.
struct IndexedPicture {
    Rows rows;
    uint8_t palette[256][3] = {};
    int colours = 0; // entries of the palette or the map
};
IndexedPicture indexed_reference(const RgbaPicture& ref);

// A HEIC of RGB rows with the irot and imir boxes libheif writes for an
// EXIF orientation (1..8): the rows are the stored picture.
std::string heic_with_orientation(int width, int height, const std::vector<uint8_t>& rgb,
                                  int orientation);
// A 96 x 72 picture of gradients and a pattern, stored as 72 x 96 in such a
// HEIC, turned a quarter clockwise (orientation 6).
std::string quarter_turned_heic();
