// How the rows a reader delivers make up the upright picture: their size,
// the order they come in, and how the stored picture turns upright.
#pragma once
#include <cstdint>

// Orientations as EXIF numbers them. 2..4 mirror or turn the picture in its
// own frame; 5..8 also swap its sides, so stored rows become upright columns.
constexpr uint8_t ORIENTATION_UPRIGHT = 1;
constexpr uint8_t ORIENTATION_LAST = 8;

struct RowLayout {
    uint16_t width, height; // of the rows delivered (a large JPEG comes scaled down)
    uint8_t orientation;    // 1..8; anything else counts as upright
    bool interlaced;        // rows come in the four passes of a GIF
};

// A layout of rows as stored, in order, upright.
RowLayout plain_rows(uint16_t width, uint16_t height);

bool turns_sideways(uint8_t orientation);

// The stored row the k-th delivered row is (k itself unless interlaced);
// `height` or more when k is past the picture's last row.
uint32_t stored_row(const RowLayout& rows, uint32_t k);

struct PixelPlace {
    int x, y;
};
// Where stored pixel (x, y) of a width x height picture lies upright.
PixelPlace upright_place(uint8_t orientation, int width, int height, int x, int y);

// Turns a stored picture of width x height pixels of `bytes` bytes each
// upright into `out` (which must not overlap it), row after row.
void turn_upright(const uint8_t* pixels, int width, int height, int bytes, uint8_t orientation,
                  uint8_t* out);
