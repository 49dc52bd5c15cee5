#include "support/jpeg_writer.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <vector>

static J_COLOR_SPACE colour_space(int channels)
{
    switch (channels) {
    case 1:
        return JCS_GRAYSCALE;
    case 3:
        return JCS_RGB;
    case 4:
        return JCS_CMYK;
    default:
        return JCS_UNKNOWN;
    }
}

std::string encode_jpeg(int width, int height, int channels, int quality, bool progressive,
                        const JpegSampleFn& sample, JpegSampling sampling)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = channels;
    cinfo.in_color_space = colour_space(channels);
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (channels == 3) {
        cinfo.comp_info[0].h_samp_factor = sampling.across;
        cinfo.comp_info[0].v_samp_factor = sampling.down;
    }
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(size_t(width) * size_t(channels));
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                line[size_t(x * channels + c)] = sample(x, y, c);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

bool write_jpeg_file(const std::string& path, int width, int height, int channels, int quality,
                     const JpegSampleFn& sample)
{
    std::string bytes = encode_jpeg(width, height, channels, quality, false, sample);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}
