/*
 * Encodes RGB samples from a callback as PNG through libspng and as lossless WebP through libwebp,
 * both wholly in memory. The two encoders share one step that gathers the samples into a packed
 * buffer, then copy the library's output into a string and release the original.
 */
#include "support/library_writer.h"
#include <cstdlib>
#include <spng.h>
#include <vector>
#include <webp/encode.h>

namespace {

std::vector<uint8_t> rgb_of(int width, int height, const JpegSampleFn& sample)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                rgb[i++] = sample(x, y, c);
            }
        }
    }
    return rgb;
}

} // namespace

std::string encode_png(int width, int height, const JpegSampleFn& sample)
{
    std::vector<uint8_t> rgb = rgb_of(width, height, sample);
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(png, &ihdr);
    int error = spng_encode_image(png, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    // Fetching the buffer passes its ownership to the caller, so it outlives the context freed
    // next and needs its own free(). After an encoding error it stays null and the result is "".
    void* bytes = error ? nullptr : spng_get_png_buffer(png, &size, &error);
    spng_ctx_free(png);
    std::string out = bytes ? std::string(static_cast<const char*>(bytes), size) : "";
    std::free(bytes);
    return out;
}

std::string encode_lossless_webp(int width, int height, const JpegSampleFn& sample)
{
    std::vector<uint8_t> rgb = rgb_of(width, height, sample);
    uint8_t* bytes = nullptr;
    // The stride is in bytes: rows are packed, so 10 pixels take 30.
    size_t size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &bytes);
    std::string out(reinterpret_cast<const char*>(bytes), size);
    WebPFree(bytes);
    return out;
}
