// Quantizing for the MIV rows and the 256-colour display: the library
// delivers its RGB (or grey) rows unquantized and our quantizer turns them
// into the indexes its own one-pass quantizer would give. The quantizer
// lives in the library's image pool, reached through client_data, so it
// belongs to one decompression and goes with it however the run ends.
#include "readers/detail/jpeg_hooks.h"
#include "readers/jpeg_quantize.h"
#include <jerror.h>

namespace {

struct Quantizing {
    JpegQuantizer quantizer;
    uint8_t* indexes; // one row
};

Quantizing& quantizing(j_decompress_ptr cinfo)
{
    return *static_cast<Quantizing*>(cinfo->client_data);
}

void* image_memory(j_decompress_ptr cinfo, size_t bytes)
{
    return (*cinfo->mem->alloc_large)(j_common_ptr(cinfo), JPOOL_IMAGE, bytes);
}

} // namespace

void quantize_to_256(j_decompress_ptr cinfo)
{
    cinfo->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(cinfo);
    int components = cinfo->out_color_components;
    // The library refuses these when it starts, before it reads any data.
    if (components > QUANTIZE_COMPONENTS_MAX)
        ERREXIT1(cinfo, JERR_QUANT_COMPONENTS, QUANTIZE_COMPONENTS_MAX);
    int width = int(cinfo->output_width);
    auto* q = static_cast<Quantizing*>(image_memory(cinfo, sizeof(Quantizing)));
    make_colour_map(q->quantizer, components, cinfo->out_color_space == JCS_RGB);
    size_t errors = quantize_error_count(width, components);
    start_quantizer(q->quantizer, width,
                    static_cast<int16_t*>(image_memory(cinfo, errors * sizeof(int16_t))));
    q->indexes = static_cast<uint8_t*>(image_memory(cinfo, size_t(width)));
    cinfo->client_data = q;
}

bool jpeg_quantizing(j_decompress_ptr cinfo)
{
    return cinfo->client_data != nullptr;
}

int jpeg_colour_map(j_decompress_ptr cinfo, uint8_t palette[][3])
{
    return quantizer_palette(quantizing(cinfo).quantizer, palette);
}

const uint8_t* jpeg_indexes(j_decompress_ptr cinfo, const JSAMPLE* row)
{
    Quantizing& q = quantizing(cinfo);
    quantize_row(q.quantizer, row, q.indexes);
    return q.indexes;
}
