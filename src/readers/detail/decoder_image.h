// What the decoders of our own registered with libheif (AV1 through dav1d,
// HEVC through libavcodec) share: their answers to libheif and the image
// they hand it, made from a decoded picture's planes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <libheif/heif.h>

heif_error decoder_ok();
heif_error decoder_failed(const char* message);
heif_error decoder_no_memory();

// A picture's planes as its decoder holds them: luma, then the two chroma
// planes (unused for a grey picture), rows of `bits` a sample.
struct DecodedPlanes {
    int width = 0;
    int height = 0;
    int bits = 8;
    heif_chroma chroma = heif_chroma_420;
    const uint8_t* data[3] = {};
    ptrdiff_t stride[3] = {};
};

// The planes copied into a new libheif image; "no image" or "no image
// planes" when libheif will not have them.
heif_error make_decoded_image(const DecodedPlanes& planes, heif_image** out);
