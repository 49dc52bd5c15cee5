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
// dithering (grey files stay grey), as the reader asks of the library.
ReferencePicture reference_jpeg(const std::string& path);
