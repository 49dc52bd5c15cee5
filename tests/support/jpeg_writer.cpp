/*
 * Makes JPEGs in memory with libjpeg from a callback that supplies each sample. The public
 * encoders differ only in the set-up function they hand to one shared routine, which owns the
 * compressor, feeds it a row at a time and returns the finished bytes as a string. The file writer
 * and the 12-bit maker start from those bytes. Library errors go to libjpeg's standard handler,
 * which ends the process, so they never come back as a return value.
 */
#include "support/jpeg_writer.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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

namespace {

// How a compression is set up before its rows are written.
using SetUp = std::function<void(jpeg_compress_struct&)>;

std::string compress(int width, int height, int channels, const JpegSampleFn& sample,
                     const SetUp& set_up)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and enlarges it as the
    // data grows.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = channels;
    // Runs after the size and component count are set, since jpeg_set_defaults needs them, and
    // before the start call, which fixes the parameters.
    set_up(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(size_t(width) * size_t(channels));
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; x++) {
            for (int c = 0; c < channels; c++) {
                line[size_t(x) * size_t(channels) + size_t(c)] = sample(x, y, c);
            }
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last data and stores the final address and length in out and size, so
    // neither may be read earlier. Destroying the compressor leaves that buffer to the caller,
    // hence the free() after the copy.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

} // namespace

std::string encode_cmyk_jpeg(int width, int height, CmykForm form, const JpegSampleFn& sample)
{
    return compress(width, height, 4, sample, [form](jpeg_compress_struct& cinfo) {
        cinfo.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 95, TRUE);
        if (form == CmykForm::ADOBE_YCCK) {
            jpeg_set_colorspace(&cinfo, JCS_YCCK);
        }
        // Set after the calls above because both jpeg_set_defaults and jpeg_set_colorspace choose
        // the marker flags themselves and would overwrite these.
        cinfo.write_Adobe_marker = form != CmykForm::PLAIN_CMYK;
        cinfo.write_JFIF_header = FALSE;
    });
}

std::string encode_jpeg(int width, int height, int channels, int quality, bool progressive,
                        const JpegSampleFn& sample, JpegSampling sampling)
{
    return compress(width, height, channels, sample, [&](jpeg_compress_struct& cinfo) {
        cinfo.in_color_space = colour_space(channels);
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        // The defaults give both chroma components factors of 1 x 1, so changing the first
        // component alone sets the ratio: 2 x 1 stores one chroma sample for two luma samples
        // across.
        if (channels == 3) {
            cinfo.comp_info[0].h_samp_factor = sampling.across;
            cinfo.comp_info[0].v_samp_factor = sampling.down;
        }
        if (progressive) {
            jpeg_simple_progression(&cinfo);
        }
    });
}

bool write_jpeg_file(const std::string& path, int width, int height, int channels, int quality,
                     const JpegSampleFn& sample)
{
    std::string bytes = encode_jpeg(width, height, channels, quality, false, sample);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open or write leaves the stream in a failed state that flush() keeps, so this one
    // test covers all three steps.
    return bool(out.flush());
}

std::string twelve_bit_jpeg(int width, int height)
{
    std::string bytes = encode_jpeg(width, height, 3, 85, false,
                                    [](int x, int y, int c) { return uint8_t((x + y) * (c + 1)); });
    // The library takes 12-bit samples for the frame header's word, before
    // any data: an extended frame (SOF1) saying 12 bits is such a file to it.
    size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos) {
        return "";
    }
    // Counted from the 0xFF: the marker code is at 1, the segment length at 2 and 3, the sample
    // precision at 4. The string keeps its length, so no other segment moves.
    bytes[frame + 1] = char(0xC1);
    bytes[frame + 4] = 12;
    return bytes;
}
