// JPEGs of the library's own making, for tests and benchmarks that need a
// picture file the program did not write.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// sample(x, y, channel) is asked row by row, left to right and channel by
// channel, so it may keep state.
using JpegSampleFn = std::function<uint8_t(int x, int y, int channel)>;

// Luma samples per chroma sample of a colour file, across and down:
// {2, 2} is 4:2:0 (the library's default), {1, 1} 4:4:4.
struct JpegSampling {
    int across = 2, down = 2;
};

// The whole file: grey when channels is 1, RGB when 3, CMYK when 4, else
// components of no colour space.
std::string encode_jpeg(int width, int height, int channels, int quality, bool progressive,
                        const JpegSampleFn& sample, JpegSampling sampling = {});
// The four-component forms print work comes in. sample() gives the values
// stored: Adobe's programs store 255 less the ink, and mark that with their
// APP14 marker; a plain file stores the ink.
enum class CmykForm { ADOBE_CMYK, ADOBE_YCCK, PLAIN_CMYK };
std::string encode_cmyk_jpeg(int width, int height, CmykForm form, const JpegSampleFn& sample);
// A colour JPEG of 12 bits a sample, as cameras and medical imaging write
// them, which an 8-bit library refuses.
std::string twelve_bit_jpeg(int width, int height);
// The same written to a host file; false when it could not be written.
bool write_jpeg_file(const std::string& path, int width, int height, int channels, int quality,
                     const JpegSampleFn& sample);
