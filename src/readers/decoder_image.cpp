// The image a decoder of our own hands libheif.
#include "readers/detail/decoder_image.h"
#include <cstring>

heif_error decoder_ok()
{
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

heif_error decoder_failed(const char* message)
{
    // The error holds the pointer, not a copy of the text, so `message` must outlive it, as string
    // literals do.
    return heif_error{heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

heif_error decoder_no_memory()
{
    return heif_error{heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                      "Out of memory"};
}

namespace {

bool copy_plane(heif_image* image, heif_channel channel, const uint8_t* data, ptrdiff_t stride,
                int width, int height, int bits)
{
    // A failure here or below leaves the image partly built; the caller releases it.
    if (heif_image_add_plane(image, channel, width, height, bits).code != heif_error_Ok) {
        return false;
    }
    int out_stride = 0;
    uint8_t* out = heif_image_get_plane(image, channel, &out_stride);
    if (!out) {
        return false;
    }
    // Samples deeper than 8 bits take two bytes each: 100 pixels at 10 bits make a row of 200
    // bytes.
    size_t row = size_t(width) * (bits > 8 ? 2 : 1);
    for (int y = 0; y < height; ++y) {
        // Copied row by row because the two strides may differ; only the samples are copied, not
        // the padding after them.
        std::memcpy(out + ptrdiff_t(out_stride) * y, data + stride * y, row);
    }
    return true;
}

} // namespace

heif_error make_decoded_image(const DecodedPlanes& p, heif_image** out)
{
    bool grey = p.chroma == heif_chroma_monochrome;
    heif_image* image = nullptr;
    if (heif_image_create(p.width, p.height,
                          grey ? heif_colorspace_monochrome : heif_colorspace_YCbCr, p.chroma,
                          &image)
            .code != heif_error_Ok) {
        return decoder_failed("no image");
    }
    // Halved chroma sizes round up so an odd last column or row keeps its sample: 5x3 gives 3x2 in
    // 4:2:0 and 3x3 in 4:2:2.
    int cw = p.chroma == heif_chroma_444 ? p.width : (p.width + 1) / 2;
    int ch = p.chroma == heif_chroma_420 ? (p.height + 1) / 2 : p.height;
    // The chain stops at the first plane that fails, and a grey picture's chroma pointers are
    // never read.
    bool copied =
        copy_plane(image, heif_channel_Y, p.data[0], p.stride[0], p.width, p.height, p.bits) &&
        (grey || (copy_plane(image, heif_channel_Cb, p.data[1], p.stride[1], cw, ch, p.bits) &&
                  copy_plane(image, heif_channel_Cr, p.data[2], p.stride[2], cw, ch, p.bits)));
    if (!copied) {
        // The image is still owned here, as `*out` is set only on success, when the caller takes
        // it over.
        heif_image_release(image);
        return decoder_failed("no image planes");
    }
    *out = image;
    return decoder_ok();
}
