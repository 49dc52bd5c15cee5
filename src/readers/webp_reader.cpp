// WebP pictures through libwebp, read from the file by the DOS service.
// The library decodes into a buffer of the whole picture (a lossless
// picture needs all of it to refer back to), so its size is checked first.
#include "readers/webp_reader.h"
#include "readers/decode_aside.h"
#include "readers/detail/webp_exif.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

const char* const KIND = "WebP";

const char* status_text(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
        return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
        return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED:
        return "the file ends too soon";
    default:
        return "decoding failed";
    }
}

// The rows of a still picture for a MIV: decoded reduced by the library by
// the largest whole factor that divides both sides and leaves at least
// NEEDED_LONGER x NEEDED_SHORTER (a MIV pixel still averages four source
// pixels or more each way), so the rows keep the picture's exact shape and
// a MIV that keeps it has the size of one made at full size. Else, beyond
// MAX_PICTURE_SIDE, scaled into it as a large JPEG is, aspect kept, no side
// below min(its size, MIV_SIDE_MAX).
constexpr uint32_t NEEDED_LONGER = 4 * MIV_SIDE_MAX;
constexpr uint32_t NEEDED_SHORTER = 3 * MIV_SIDE_MAX;

RowLayout miv_rows(uint32_t width, uint32_t height)
{
    uint32_t longer = std::max(width, height);
    uint32_t shorter = std::min(width, height);
    for (uint32_t k = std::min(longer / NEEDED_LONGER, shorter / NEEDED_SHORTER); k > 1; --k) {
        if (width % k == 0 && height % k == 0) {
            return plain_rows(uint16_t(width / k), uint16_t(height / k));
        }
    }
    if (longer <= MAX_PICTURE_SIDE) {
        return plain_rows(uint16_t(width), uint16_t(height));
    }
    uint64_t times = MAX_PICTURE_SIDE;
    uint64_t over = longer;
    uint32_t kept = std::min(shorter, MIV_SIDE_MAX);
    if (shorter * times < kept * over) {
        times = kept;
        over = shorter;
    }
    auto scaled = [&](uint32_t side) { return uint16_t((side * times + over - 1) / over); };
    return plain_rows(scaled(width), scaled(height));
}

int fail(PictureReading& r, const char* name, const char* detail)
{
    flush_colour_rows(r.webp.colour); // the rows decoded before the failure go on first
    show_read_failure(r, r.webp.file, KIND, name, detail);
    return 0;
}

// Room for `size` bytes in data, the bytes already there kept.
bool make_room(WebpReading& webp, size_t size)
{
    if (size <= webp.data_size) {
        return true;
    }
    std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[size]);
    if (!bigger) {
        return false;
    }
    if (webp.data_length) {
        std::memcpy(bigger.get(), webp.data.get(), webp.data_length);
    }
    webp.data = std::move(bigger);
    webp.data_size = size;
    return true;
}

// Reads on until data holds `length` bytes of the file (fewer at its end).
bool read_to(WebpReading& webp, size_t length)
{
    if (!make_room(webp, length)) {
        return false;
    }
    webp.data_length +=
        read_picture_file(webp.file, webp.data.get() + webp.data_length, length - webp.data_length);
    return true;
}

// Opens the file and reads the header into PictureInfo; reads more of the
// file while the header needs it (chunks may come before the picture's).
int read_header(PictureReading& r, const char* name)
{
    WebpReading& webp = r.webp;
    PictureInfo& info = r.info;
    int opened =
        open_picture_file(webp.file, input_path(r.input, name).c_str(), r.input.open_mode, &r.held);
    if (opened != 1) {
        show_open_failure(r, opened, KIND, name);
        return 0;
    }
    VP8StatusCode status = VP8_STATUS_NOT_ENOUGH_DATA;
    for (size_t want = PICTURE_FILE_BLOCK; status == VP8_STATUS_NOT_ENOUGH_DATA; want *= 2) {
        size_t had = webp.data_length;
        if (!read_to(webp, std::min<size_t>(want, webp.file.size))) {
            show_no_memory(r);
            return 0;
        }
        if (webp.data_length > 0) {
            status = WebPGetFeatures(webp.data.get(), webp.data_length, &webp.features);
        }
        if (webp.data_length == had) {
            break; // the file gives no more
        }
    }
    if (status != VP8_STATUS_OK) {
        return fail(r, name, status_text(status));
    }
    if (uint32_t(webp.features.width) > MAX_STATED_SIDE ||
        uint32_t(webp.features.height) > MAX_STATED_SIDE) {
        show_too_big(r, name);
        return 0;
    }
    snprintf(info.name, sizeof info.name, "%s", name);
    info.width = uint16_t(webp.features.width);
    info.height = uint16_t(webp.features.height);
    info.layout = webp.features.has_animation ? plain_rows(info.width, info.height)
                                              : miv_rows(info.width, info.height);
    info.layout.orientation = webp_exif_orientation(webp.file, webp.data.get(), webp.data_length);
    info.colours = PICTURE_COLOUR;
    return 1;
}

// Hands the rows [rows_done, last) to the sink; 0 when it stopped.
int put_rows(PictureReading& r, const char* name, const uint8_t* pixels, int last, int stride,
             int channels)
{
    WebpReading& webp = r.webp;
    for (; webp.rows_done < last; webp.rows_done++) {
        int answer =
            put_colour_row(webp.colour, pixels + ptrdiff_t(stride) * webp.rows_done, channels);
        if (!sink_goes_on(r, answer, webp.file, KIND, name)) {
            return 0;
        }
    }
    return 1;
}

// The rows the decoder has ready and not yet handed over.
int put_ready_rows(PictureReading& r, const char* name)
{
    WebpReading& webp = r.webp;
    int last = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    const uint8_t* rgb = WebPIDecGetRGB(webp.decoder.get(), &last, &width, &height, &stride);
    if (!rgb || last <= webp.rows_done) {
        return 1;
    }
    if (width != r.info.layout.width || last > r.info.layout.height) {
        return fail(r, name, "decoding failed");
    }
    return put_rows(r, name, rgb, last, stride, webp.features.has_alpha ? 4 : 3);
}

// A still picture's rows are filtered by the library's own thread beside
// its decoding, where the reading may use more than one CPU.
int still_library_threads(const PictureReading& r)
{
    return reading_cpus(r) > 1 ? 1 : 0;
}

// A still picture: the bytes read so far, then the rest a block at a time.
// Blocks may go by without a row (a lossless picture's codes come first,
// and the library decodes them again with each block until they are
// whole): the sink's wait is asked after each such block.
int decode_still(PictureReading& r, const char* name, const RowSink& sink)
{
    WebpReading& webp = r.webp;
    WebPInitDecoderConfig(&webp.config);
    webp.config.output.colorspace = webp.features.has_alpha ? MODE_RGBA : MODE_RGB;
    webp.config.options.use_threads = still_library_threads(r);
    const RowLayout& rows = r.info.layout;
    if (rows.width != r.info.width || rows.height != r.info.height) {
        webp.config.options.use_scaling = 1;
        webp.config.options.scaled_width = rows.width;
        webp.config.options.scaled_height = rows.height;
    }
    webp.decoder.reset(WebPIDecode(nullptr, 0, &webp.config));
    if (!webp.decoder) {
        show_no_memory(r);
        return 0;
    }
    VP8StatusCode status = WebPIAppend(webp.decoder.get(), webp.data.get(), webp.data_length);
    while (status == VP8_STATUS_SUSPENDED) {
        uint16_t rows_before = webp.rows_done;
        if (!put_ready_rows(r, name)) {
            return 0;
        }
        if (sink.wait && webp.rows_done == rows_before) {
            if (int answer = sink.wait(sink.context); answer < 0) {
                return sink_goes_on(r, answer, webp.file, KIND, name);
            }
        }
        webp.data_length = read_picture_file(webp.file, webp.data.get(), webp.data_size);
        if (webp.data_length == 0) {
            return fail(r, name, status_text(status));
        }
        status = WebPIAppend(webp.decoder.get(), webp.data.get(), webp.data_length);
    }
    if (status != VP8_STATUS_OK) {
        return fail(r, name, status_text(status));
    }
    if (!put_ready_rows(r, name)) {
        return 0;
    }
    if (webp.rows_done != r.info.layout.height) {
        return fail(r, name, "decoding failed");
    }
    return 1;
}

// What the library's decoding of an animation's first frame uses, moved
// out of the reading for its time, so that a decoding given up on holds
// all of it and frees it when it ends (the decoder before the file's bytes
// it reads in place).
struct WebpDecoding {
    std::unique_ptr<uint8_t[]> data;
    std::unique_ptr<WebPAnimDecoder, WebpFree> animation;
    uint8_t* canvas = nullptr; // the decoder's
    const char* failure = nullptr;
};

void decode_frame(WebpDecoding& d, size_t length, const WebPAnimDecoderOptions& options,
                  uint16_t width, uint16_t height)
{
    WebPData data{d.data.get(), length};
    d.animation.reset(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo anim{};
    int timestamp = 0;
    if (!d.animation || !WebPAnimDecoderGetInfo(d.animation.get(), &anim) ||
        anim.canvas_width != width || anim.canvas_height != height) {
        d.failure = "bad animation";
    } else if (!WebPAnimDecoderGetNext(d.animation.get(), &d.canvas, &timestamp)) {
        d.failure = "bad frame";
    }
}

// An animation: the whole file, and its first frame composed on the canvas.
int decode_first_frame(PictureReading& r, const char* name, const RowSink& sink)
{
    WebpReading& webp = r.webp;
    PictureInfo& info = r.info;
    if (webp.file.size > MAX_HELD_PIXELS * 4) {
        show_too_big(r, name);
        return 0;
    }
    if (!make_room(webp, webp.file.size)) {
        show_no_memory(r);
        return 0;
    }
    size_t got = 0;
    int read = read_for_aside(webp.file, webp.data.get() + webp.data_length,
                              webp.file.size - webp.data_length, sink, &got);
    if (read < 0) {
        return sink_goes_on(r, read, webp.file, KIND, name);
    }
    webp.data_length += got;
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = reading_cpus(r) > 1 ? 1 : 0;
    auto owned = std::make_shared<WebpDecoding>();
    WebpDecoding& decoding = *owned;
    decoding.data = std::move(webp.data);
    size_t length = webp.data_length;
    uint16_t width = info.width, height = info.height;
    // The canvas and the frame before it, beside the file.
    uint64_t bytes = uint64_t(width) * height * 8 + length;
    AsideDecode decode = [owned = std::move(owned), length, options, width, height](const auto&) {
        decode_frame(*owned, length, options, width, height);
    };
    int answer = decode_aside(sink, bytes, decode);
    if (answer < 0) {
        return sink_goes_on(r, answer, webp.file, KIND, name); // the decoding is gone
    }
    webp.data = std::move(decoding.data);
    webp.animation = std::move(decoding.animation);
    if (decoding.failure) {
        return fail(r, name, decoding.failure);
    }
    return put_rows(r, name, decoding.canvas, info.height, info.width * 4, 4);
}

// Gives back everything a call held, however it ends.
struct Release {
    WebpReading& webp;
    ~Release()
    {
        webp.animation.reset();
        webp.decoder.reset();
        WebPFreeDecBuffer(&webp.config.output);
        webp.data.reset();
        close_picture_file(webp.file);
        end_colour_rows(webp.colour);
    }
};

void start(WebpReading& webp)
{
    webp.data_size = 0;
    webp.data_length = 0;
    webp.rows_done = 0;
    WebPInitDecoderConfig(&webp.config);
}

} // namespace

void WebpFree::operator()(WebPIDecoder* decoder) const
{
    WebPIDelete(decoder);
}

void WebpFree::operator()(WebPAnimDecoder* decoder) const
{
    WebPAnimDecoderDelete(decoder);
}

int webp_read_info(PictureReading& reading, const char* name)
{
    begin_read(reading);
    WebpReading& webp = reading.webp;
    Release release{webp};
    start(webp);
    int read = read_header(reading, name);
    rethrow_held(reading);
    return read;
}

namespace {

int decode(PictureReading& r, const char* name, RowForm form, RowSink sink)
{
    WebpReading& webp = r.webp;
    PictureInfo& info = r.info;
    if (!read_header(r, name)) {
        return 0;
    }
    if (webp.scale_width && webp.scale_height && !webp.features.has_animation) {
        uint8_t orientation = info.layout.orientation;
        info.layout = plain_rows(std::min(webp.scale_width, info.width),
                                 std::min(webp.scale_height, info.height));
        info.layout.orientation = orientation;
    }
    // An animation's frame is whole before its rows come, its library's
    // threads done by then.
    bool still = !webp.features.has_animation;
    if (!start_held_colour_rows(webp.colour, r, name, form, sink, false,
                                still ? still_library_threads(r) : 0)) {
        return 0;
    }
    if (webp.features.has_animation) {
        return decode_first_frame(r, name, sink);
    }
    return decode_still(r, name, sink);
}

} // namespace

int webp_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink)
{
    begin_read(reading);
    Release release{reading.webp};
    start(reading.webp);
    int delivered = decode(reading, name, form, sink);
    rethrow_held(reading);
    return delivered;
}
