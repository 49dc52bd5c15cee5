/*
 * Decodes PNG, WebP and HEIF bytes with their own libraries into a common RgbaPicture, whose ok
 * stays false when decoding fails. laid_over_black and indexed_reference then turn such a picture
 * into the rows or palette indexes a reader's output can be compared with. The HEIC half goes the
 * other way: encode_heic makes a file from RGB rows, and heic_with_orientation runs it in a child
 * process and collects the bytes through a pipe.
 */
#include "support/library_reference.h"
#include "readers/jpeg_quantize.h"
#include <cstring>
#include <libheif/heif.h>
#include <spng.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/decode.h>
#include <webp/demux.h>

namespace {

const uint8_t* bytes_of(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

} // namespace

RgbaPicture png_reference(const std::string& bytes)
{
    RgbaPicture out;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 &&
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out.rgba.resize(size);
        // SPNG_DECODE_TRNS carries the file's tRNS transparency into the alpha bytes; without it
        // those pixels would come out opaque.
        out.ok =
            spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
        out.width = int(ihdr.width);
        out.height = int(ihdr.height);
        out.grey = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE ||
                   ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    }
    spng_plte plte{};
    spng_trns trns{};
    bool has_trns = spng_get_trns(ctx, &trns) == 0;
    if (out.ok && ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && spng_get_plte(ctx, &plte) == 0) {
        for (uint32_t i = 0; i < plte.n_entries; i++) {
            // tRNS may list fewer entries than the palette, and the rest are opaque: with 4
            // colours and 2 alphas, entries 2 and 3 get 255.
            uint8_t alpha = has_trns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
            const spng_plte_entry& e = plte.entries[i];
            out.palette.push_back({e.red, e.green, e.blue, alpha});
        }
    }
    spng_ctx_free(ctx);
    return out;
}

RgbaPicture webp_reference(const std::string& bytes)
{
    RgbaPicture out;
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes_of(bytes), bytes.size(), &features) != VP8_STATUS_OK) {
        return out;
    }
    out.width = features.width;
    out.height = features.height;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // The plain decoder takes only still pictures; an animation needs the demux library's decoder,
    // which composes frames on a canvas of the size read above.
    if (!features.has_animation) {
        out.ok = WebPDecodeRGBAInto(bytes_of(bytes), bytes.size(), out.rgba.data(), out.rgba.size(),
                                    out.width * 4) != nullptr;
        return out;
    }
    WebPData data{bytes_of(bytes), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (decoder && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
        // The canvas belongs to the decoder and goes with it, so it is copied before the delete.
        std::memcpy(out.rgba.data(), canvas, out.rgba.size());
        out.ok = true;
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

RgbaPicture webp_scaled_reference(const std::string& bytes, int width, int height)
{
    RgbaPicture out;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * size_t(height) * 4);
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
    config.output.colorspace = MODE_RGBA;
    // The library writes straight into out.rgba, which must therefore have its full size before
    // its address is taken. WebPFreeDecBuffer leaves such external memory alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.rgba.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = out.rgba.size();
    out.ok = WebPDecode(bytes_of(bytes), bytes.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return out;
}

RgbaPicture heif_reference(const std::string& bytes)
{
    RgbaPicture out;
    heif_context* ctx = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Pictures of more than 8 bits a sample are brought down to 8, so that four bytes a pixel
    // holds for the copy below.
    options->convert_hdr_to_8bit = 1;
    // The context reads from bytes without copying them, so it must be freed before bytes goes
    // away. The chain stops at the first failure, leaving the later pointers null for the releases
    // at the end.
    if (heif_context_read_from_memory_without_copy(ctx, bytes.data(), bytes.size(), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          options)
                .code == heif_error_Ok) {
        int stride = 0;
        const uint8_t* plane =
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        // The size comes from the decoded image, after any turn: a stored 72 x 96 with a quarter
        // turn gives 96 x 72.
        out.width = heif_image_get_width(image, heif_channel_interleaved);
        out.height = heif_image_get_height(image, heif_channel_interleaved);
        for (int y = 0; y < out.height; y++) {
            // Rows may be padded, so each is found by stride and only its width x 4 bytes are
            // kept.
            out.rgba.insert(out.rgba.end(), plane + ptrdiff_t(stride) * y,
                            plane + ptrdiff_t(stride) * y + ptrdiff_t(out.width) * 4);
        }
        out.ok = true;
    }
    heif_decoding_options_free(options);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(ctx);
    return out;
}

namespace {

// Adding 127 rounds to the nearest level: sample 3 at alpha 128 is 384 / 255, about 1.5, and gives
// 511 / 255 = 2 where plain division would give 1. Alpha 255 returns the sample unchanged.
uint8_t over_black(uint8_t sample, uint8_t alpha)
{
    return uint8_t((sample * alpha + 127) / 255);
}

const uint8_t* pixel(const RgbaPicture& ref, int x, int y)
{
    return &ref.rgba[(size_t(y) * size_t(ref.width) + size_t(x)) * 4];
}

} // namespace

Rows laid_over_black(const RgbaPicture& ref, int channels)
{
    Rows rows;
    for (int y = 0; y < ref.height; y++) {
        std::vector<uint8_t> row;
        for (int x = 0; x < ref.width; x++) {
            const uint8_t* p = pixel(ref, x, y);
            for (int c = 0; c < channels; c++) {
                // Colour samples are weighted by the pixel's alpha, the fourth byte, which is not
                // itself put in the row.
                row.push_back(over_black(p[c], p[3]));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

IndexedPicture indexed_reference(const RgbaPicture& ref)
{
    IndexedPicture out;
    if (!ref.palette.empty()) {
        out.colours = int(ref.palette.size());
        for (size_t i = 0; i < ref.palette.size(); i++) {
            for (size_t c = 0; c < 3; c++) {
                // Blending is done on 8-bit levels and only then cut to 6 bits, so white at full
                // alpha becomes 63.
                out.palette[i][c] = over_black(ref.palette[i][c], ref.palette[i][3]) >> 2;
            }
        }
        for (int y = 0; y < ref.height; y++) {
            std::vector<uint8_t> row;
            for (int x = 0; x < ref.width; x++) {
                const uint8_t* p = pixel(ref, x, y);
                size_t i = 0;
                // All four bytes are compared, so entries of one colour but different alpha stay
                // apart, while exact duplicates give the first. The search stops at the last
                // entry, which a pixel matching none would therefore get.
                while (i + 1 < ref.palette.size() &&
                       std::memcmp(ref.palette[i].data(), p, 4) != 0) {
                    i++;
                }
                row.push_back(uint8_t(i));
            }
            out.rows.push_back(row);
        }
        return out;
    }
    int components = ref.grey ? 1 : 3;
    JpegQuantizer q;
    make_colour_map(q, components, true);
    // Declared outside the row loop so that the buffer handed to start_quantizer outlives every
    // quantize_row call.
    std::vector<int16_t> errors(quantize_error_count(ref.width, components));
    start_quantizer(q, ref.width, errors.data());
    out.colours = quantizer_palette(q, out.palette);
    for (const std::vector<uint8_t>& samples : laid_over_black(ref, components)) {
        std::vector<uint8_t> indexes(size_t(ref.width));
        quantize_row(q, samples.data(), indexes.data());
        out.rows.push_back(indexes);
    }
    return out;
}

namespace {

// libheif may deliver the file in several pieces, so each is appended to the string that userdata
// points to.
heif_error write_to(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

} // namespace

namespace {

std::string encode_heic(int width, int height, const std::vector<uint8_t>& rgb, int orientation)
{
    std::string file;
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; y++) {
        // The plane's stride can exceed width x 3, so rows are copied one at a time.
        std::memcpy(plane + ptrdiff_t(stride) * y, rgb.data() + size_t(y) * width * 3,
                    size_t(width) * 3);
    }
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The orientation is only recorded in the file; the pixels are encoded as given.
    options->image_orientation = heif_orientation(orientation);
    heif_writer writer{1, write_to};
    // If any step fails nothing is written, and the empty string returned is the sign of failure.
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_encoder_set_lossy_quality(encoder, 95).code == heif_error_Ok &&
        heif_context_encode_image(ctx, image, encoder, options, nullptr).code == heif_error_Ok) {
        heif_context_write(ctx, &writer, &file);
    }
    heif_encoding_options_free(options);
    if (encoder) {
        heif_encoder_release(encoder);
    }
    heif_context_free(ctx);
    heif_image_release(image);
    return file;
}

} // namespace

// The HEVC encoder keeps memory it never gives back, which the leak check
// would count against the test: it runs in a child process of its own.
std::string heic_with_orientation(int width, int height, const std::vector<uint8_t>& rgb,
                                  int orientation)
{
    int ends[2];
    if (pipe(ends) != 0) {
        return "";
    }
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string file = encode_heic(width, height, rgb, orientation);
        // write() may take only part of the data, so the loop goes on from where it stopped. A
        // failure exits with 1, which the parent turns into an empty result.
        for (size_t done = 0; done < file.size();) {
            ssize_t n = write(ends[1], file.data() + done, file.size() - done);
            if (n <= 0) {
                _exit(1);
            }
            done += size_t(n);
        }
        _exit(0); // no leak check, no test framework teardown
    }
    // The parent must drop its own copy of the write end, or read() would never report the end of
    // the data.
    close(ends[1]);
    std::string file;
    char buffer[4096];
    // The pipe is drained before waitpid: it holds a limited amount, and a child with a larger
    // file would block in write() while the parent waited for it. When fork failed, child > 0
    // skips the reading.
    for (ssize_t n; child > 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        file.append(buffer, size_t(n));
    }
    close(ends[0]);
    int status = 0;
    // Bytes count only if the child exited normally with 0; a crash or a broken write could leave
    // a partial file. A failed encode exits with 0 but sends nothing, so it too gives "".
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "";
    }
    return file;
}

std::string quarter_turned_heic()
{
    std::vector<uint8_t> stored;
    for (int y = 0; y < 96; y++) {
        for (int x = 0; x < 72; x++) {
            for (int c = 0; c < 3; c++) {
                // Red rises across, green down, and blue is a pattern that wraps at 256: x = 10, y
                // = 70 gives 30, 140 and 76 * 4 = 304, stored as 48. The differing channels make a
                // wrong turn or mirroring show.
                stored.push_back(uint8_t(c == 0 ? x * 3 : c == 1 ? y * 2 : (x ^ y) * 4));
            }
        }
    }
    return heic_with_orientation(72, 96, stored, 6);
}
