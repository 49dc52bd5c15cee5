// A JPEG decoded by the library directly, with the reader's quantizing
// settings: the reference the reader's rows and colour map are checked with.
#pragma once
#include "support/jpeg_writer.h"
#include "support/picture_rows.h"
#include <string>

struct JpegReference {
    bool ok = false;
    std::string message; // the library's error, formatted
    int width = 0, height = 0;
    bool grey = false;
    bool cmyk = false; // CMYK or YCCK: the library's rows are inks, not the reader's colours
    std::vector<Rgb> colour_map; // 6-bit levels
    Rows rows;
};

// `eighths` of the picture's size, as the library's DCT scaling gives it.
JpegReference jpeg_reference(const std::string& bytes, int eighths = 8);
// A JPEG as the library decodes it without quantizing: RGB samples (grey
// for a grey file, inks for CMYK), rows from the top.
struct JpegSamples {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> samples;
    const uint8_t* at(int x, int y) const
    {
        return samples.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(components);
    }
};
JpegSamples jpeg_samples(const std::string& bytes);

// A JPEG of the library's own making, from RGB rows (or grey when channels is 1).
std::string make_jpeg(int width, int height, int channels, int quality, bool progressive,
                      JpegSampling sampling = {});
