// Sixel pictures of 8-bit frames with the adapter's own colours: one colour
// register for each DAC entry the picture uses, so every colour is exact (a
// sixel encoder that picks its own palette loses the small areas of colour).
#pragma once
#include <cstdint>
#include <string>

// An indexed picture: rows of width palette indexes (length bytes in all; a
// short buffer reads as index 0) and the 6-bit DAC levels.
struct IndexedFrame {
    const uint8_t* pixels;
    size_t length;
    int width, height;
    const uint8_t (*dac)[3];
};

// Appends the frame as one sixel picture (DCS ... ST) of width x height
// pixels, each pixel taken from the frame pixel it falls on.
void encode_sixel(const IndexedFrame& frame, int width, int height, std::string& out);
