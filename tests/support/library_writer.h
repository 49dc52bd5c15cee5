// PNGs and lossless WebPs of their libraries' own making from RGB samples,
// for tests that need a picture of exactly known pixels.
#pragma once
#include "support/jpeg_writer.h"
#include <string>

// An 8-bit RGB PNG; sample(x, y, channel) as for encode_jpeg.
std::string encode_png(int width, int height, const JpegSampleFn& sample);
// A lossless WebP of the same samples.
std::string encode_lossless_webp(int width, int height, const JpegSampleFn& sample);
