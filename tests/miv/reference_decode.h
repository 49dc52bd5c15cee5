// Pictures decoded by giflib and libjpeg directly, as palette rows with a
// palette of 6-bit levels: what the readers should hand a sink.
#pragma once
#include "readers/picture.h"
#include <string>
#include <vector>

struct ReferencePicture {
    bool ok = false;
    PictureInfo info{};
    std::vector<std::vector<uint8_t>> rows;
};

// The first image of a GIF file.
ReferencePicture reference_gif(const std::string& path);
// A JPEG file quantized to 256 colours in one pass with Floyd-Steinberg
// dithering (grey files stay grey), as the reader asks of the library; at
// `eighths` of its size by the library's DCT scaling.
ReferencePicture reference_jpeg(const std::string& path, int eighths = 8);

// The PixelBlock of a making fed with the reference rows through the sinks
// ("" when the making could not start).
std::string reference_making(const ReferencePicture& ref, bool colour);
