// PNG, WebP and HEIF pictures decoded by their libraries straight from
// memory, as 8-bit RGBA: the references the readers are checked with. And
// a turned HEIC of libheif's own making.
#pragma once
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
// The primary image as shown, turned and mirrored as the file says.
RgbaPicture heif_reference(const std::string& bytes);

// A HEIC of RGB rows with the irot and imir boxes libheif writes for an
// EXIF orientation (1..8): the rows are the stored picture.
std::string heic_with_orientation(int width, int height, const std::vector<uint8_t>& rgb,
                                  int orientation);
