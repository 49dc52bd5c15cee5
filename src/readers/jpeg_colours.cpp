// The colours of the rows: CMYK turned into RGB, and quantizing for the MIV
// rows and the 256-colour display, where the library delivers its RGB (or
// grey) rows unquantized and our quantizer turns them into the indexes its
// own one-pass quantizer would give. The quantizer lives in the library's
// image pool, so it belongs to one decompression and goes with it however
// the run ends.
#include "readers/jpeg_hooks.h"
#include "readers/jpeg_quantize.h"
#include <algorithm>
#include <jerror.h>

struct Quantizing {
    JpegQuantizer quantizer;
    uint8_t* indexes; // one row
};

namespace {

Quantizing& quantizing(j_decompress_ptr cinfo)
{
    return *jpeg_run(cinfo).quantizing;
}

void* image_memory(j_decompress_ptr cinfo, size_t bytes)
{
    return (*cinfo->mem->alloc_large)(j_common_ptr(cinfo), JPOOL_IMAGE, bytes);
}

// One ink of 0..255 over the paper, with the key's ink on top.
uint8_t ink_left(uint8_t ink, uint8_t key)
{
    return uint8_t(((255 - ink) * (255 - key) + 127) / 255);
}

} // namespace

int jpeg_row_components(j_decompress_ptr cinfo)
{
    return jpeg_run(cinfo).cmyk ? 3 : cinfo->out_color_components;
}

void cmyk_to_rgb(uint8_t* samples, size_t pixels, bool inverted)
{
    const uint8_t* in = samples;
    uint8_t* out = samples;
    uint8_t flip = inverted ? 255 : 0;
    for (size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        uint8_t key = uint8_t(in[3] ^ flip);
        uint8_t c = uint8_t(in[0] ^ flip), m = uint8_t(in[1] ^ flip), y = uint8_t(in[2] ^ flip);
        out[0] = ink_left(c, key);
        out[1] = ink_left(m, key);
        out[2] = ink_left(y, key);
    }
}

void quantize_rows_of(j_decompress_ptr cinfo, int width)
{
    cinfo->quantize_colors = FALSE;
    int components = jpeg_row_components(cinfo);
    // The library refuses these when it starts, before it reads any data.
    if (components > QUANTIZE_COMPONENTS_MAX) {
        ERREXIT1(cinfo, JERR_QUANT_COMPONENTS, QUANTIZE_COMPONENTS_MAX);
    }
    auto* q = static_cast<Quantizing*>(image_memory(cinfo, sizeof(Quantizing)));
    bool rgb = cinfo->out_color_space == JCS_RGB || jpeg_run(cinfo).cmyk;
    make_colour_map(q->quantizer, components, rgb);
    size_t errors = quantize_error_count(width, components);
    start_quantizer(q->quantizer, width,
                    static_cast<int16_t*>(image_memory(cinfo, errors * sizeof(int16_t))));
    q->indexes = static_cast<uint8_t*>(image_memory(cinfo, size_t(std::max(width, 1))));
    jpeg_run(cinfo).quantizing = q;
}

void quantize_to_256(j_decompress_ptr cinfo)
{
    cinfo->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(cinfo);
    quantize_rows_of(cinfo, int(cinfo->output_width));
}

bool jpeg_quantizing(j_decompress_ptr cinfo)
{
    return jpeg_run(cinfo).quantizing != nullptr;
}

int jpeg_colour_map(j_decompress_ptr cinfo, uint8_t palette[][3])
{
    return quantizer_palette(quantizing(cinfo).quantizer, palette);
}

JpegQuantizer& jpeg_quantizer(j_decompress_ptr cinfo)
{
    return quantizing(cinfo).quantizer;
}

const uint8_t* jpeg_indexes(j_decompress_ptr cinfo, const JSAMPLE* row)
{
    Quantizing& q = quantizing(cinfo);
    quantize_row(q.quantizer, row, q.indexes);
    return q.indexes;
}
