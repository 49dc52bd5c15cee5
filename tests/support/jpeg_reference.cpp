/*
 * Decodes a JPEG held in memory straight through libjpeg, either quantized to a colour map or as
 * plain samples, and makes test JPEGs from a formula. Both decoders follow one path: catch_errors
 * installs the handlers, setjmp marks where a failure lands, and only then does read_header touch
 * the bytes. A library error jumps back to that mark, the decompressor is destroyed and the result
 * is returned with ok still false. Decoding options go between the header and
 * jpeg_start_decompress, which fixes the output size and colours.
 */
#include "support/jpeg_reference.h"
#include "support/jpeg_writer.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// mgr has to stay the first member: the library keeps only a pointer to it, and error_exit casts
// that pointer back to the whole Errors.
struct Errors {
    jpeg_error_mgr mgr;
    jmp_buf back;
    char text[JMSG_LENGTH_MAX];
};

// The library expects this handler not to return. The message is formatted before the jump because
// the setjmp branch destroys cinfo.
void error_exit(j_common_ptr cinfo)
{
    auto* e = reinterpret_cast<Errors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->text);
    longjmp(e->back, 1);
}

void quiet(j_common_ptr) {}

// The library's errors end in a longjmp to errors.back, its warnings are
// dropped.
void catch_errors(jpeg_decompress_struct& cinfo, Errors& errors)
{
    // jpeg_std_error fills in every handler with its default, so the two replacements must come
    // after it.
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = error_exit;
    errors.mgr.output_message = quiet;
}

// Reads the header of the JPEG in `bytes` (after the setjmp).
void read_header(jpeg_decompress_struct& cinfo, const std::string& bytes)
{
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
}

} // namespace

JpegReference jpeg_reference(const std::string& bytes, int eighths)
{
    // Static because a plain local changed after setjmp has no certain value once longjmp returns.
    // It outlives the call, so the next line clears what the last picture left, and two calls must
    // not overlap.
    static JpegReference ref;
    ref = JpegReference{};
    static jpeg_decompress_struct cinfo;
    static Errors errors;
    catch_errors(cinfo, errors);
    if (setjmp(errors.back)) {
        ref.message = errors.text;
        jpeg_destroy_decompress(&cinfo);
        return ref;
    }
    read_header(cinfo, bytes);
    ref.grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    ref.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (ref.grey) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    }
    if (eighths != 8) {
        cinfo.scale_num = unsigned(eighths);
        cinfo.scale_denom = 8;
    }
    // One-pass quantizing splits the colour cube evenly, so the map can be smaller than the 256
    // asked for: RGB gets 6 x 7 x 6 = 252 entries, which is why the loop below counts
    // actual_number_of_colors.
    cinfo.quantize_colors = TRUE;
    cinfo.two_pass_quantize = FALSE;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.desired_number_of_colors = 256;
    jpeg_start_decompress(&cinfo);
    ref.width = int(cinfo.output_width);
    ref.height = int(cinfo.output_height);
    for (int i = 0; i < cinfo.actual_number_of_colors; i++) {
        Rgb c;
        for (int k = 0; k < 3; k++) {
            // A grey map has a single component row, used for all three channels. The shift turns
            // 8-bit levels into 6-bit ones: 255 becomes 63.
            c[size_t(k)] = uint8_t(cinfo.colormap[cinfo.out_color_components == 1 ? 0 : k][i] >> 2);
        }
        ref.colour_map.push_back(c);
    }
    // Quantized output is one index byte a pixel, whatever the number of colour components.
    std::vector<uint8_t> line(cinfo.output_width);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        ref.rows.push_back(line);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    ref.ok = true;
    return ref;
}

JpegSamples jpeg_samples(const std::string& bytes)
{
    static JpegSamples out;
    out = JpegSamples{};
    static jpeg_decompress_struct cinfo;
    static Errors errors;
    catch_errors(cinfo, errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&cinfo);
        return out;
    }
    read_header(cinfo, bytes);
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    }
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    out.components = cinfo.output_components;
    size_t row_bytes = size_t(out.width) * size_t(out.components);
    out.samples.resize(row_bytes * size_t(out.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline moves on with each read, so each row lands directly after the one before
        // it.
        JSAMPROW row = out.samples.data() + row_bytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.ok = true;
    return out;
}

std::string make_jpeg(int width, int height, int channels, int quality, bool progressive,
                      JpegSampling sampling)
{
    return encode_jpeg(
        width, height, channels, quality, progressive,
        [&](int x, int y, int c) {
            // At width 256, x = 10, y = 0, c = 0 this gives 10 + 0 + 10 = 20; larger sums wrap at
            // 256. The max keeps a picture one pixel wide from dividing by zero.
            return uint8_t(
                (x * (c + 1) * 255 / std::max(1, width - 1) + y * (3 - c) + (x ^ y) % 37) & 0xFF);
        },
        sampling);
}
