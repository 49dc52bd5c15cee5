// Sixel pictures from palette indexes: one colour register for each palette
// entry the picture uses, set to that entry's colour.
#pragma once
#include <cstdint>
#include <string>

// An indexed picture: rows of width palette indexes (length bytes in all; a
// short buffer reads as index 0) and the palette in 6-bit levels, as the DAC's.
struct IndexedFrame {
    const uint8_t* pixels;
    size_t length;
    int width, height;
    const uint8_t (*dac)[3];
};

// Appends the frame as one sixel picture (DCS ... ST), pixel for pixel.
void encode_sixel(const IndexedFrame& frame, std::string& out);
