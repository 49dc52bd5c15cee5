// PNG pictures through libspng, read from the file by the DOS service. Rows
// are decoded one at a time; only an interlaced picture, whose rows come in
// seven passes, is decoded whole first.
#include "readers/png_reader.h"
#include "readers/decode_aside.h"
#include "readers/detail/png_exif.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <spng.h>

namespace {

const char* const KIND = "PNG";
// Rows decoded ahead of their quantizing: the library hands over one at a
// time, at about the pace one thread quantizes them.
constexpr size_t ROWS_AHEAD = 8;

// Ancillary chunks (text, ICC profiles) beyond these are passed over, so a
// file that states a huge one is not given the memory.
constexpr size_t CHUNK_LIMIT = size_t(1) << 20;
constexpr size_t CHUNK_CACHE_LIMIT = size_t(8) << 20;

bool palette_picture(const PngReading& png)
{
    return png.colour_type == SPNG_COLOR_TYPE_INDEXED;
}

bool grey_picture(const PngReading& png)
{
    return png.colour_type == SPNG_COLOR_TYPE_GRAYSCALE ||
           png.colour_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
}

int read_stream(spng_ctx*, void* user, void* dest, size_t length)
{
    auto& stream = *static_cast<PngStream*>(user);
    if (stream.given_up && stream.given_up->load(std::memory_order_relaxed)) {
        return SPNG_IO_ERROR; // no one waits for the picture: the decoding ends here
    }
    if (!stream.file) {
        if (stream.rest_size - stream.rest_read < length) {
            return SPNG_IO_EOF;
        }
        std::memcpy(dest, stream.rest + stream.rest_read, length);
        stream.rest_read += length;
        return 0;
    }
    if (read_picture_file(*stream.file, dest, length) == length) {
        return 0;
    }
    return stream.file->failed ? SPNG_IO_ERROR : SPNG_IO_EOF;
}

int fail(PictureReading& r, const char* name, int error)
{
    flush_colour_rows(r.png.colour); // the rows decoded before the failure go on first
    show_read_failure(r, r.png.file, KIND, name, error ? spng_strerror(error) : nullptr);
    return 0;
}

// The palette's entries as colours, and the palette laid over black by its
// transparency as 6-bit levels, the entries past it black.
int take_palette(PngReading& png, PictureInfo& info)
{
    spng_ctx* ctx = png.png.get();
    spng_plte plte{};
    if (int error = spng_get_plte(ctx, &plte)) {
        return error;
    }
    info.colours = uint16_t(plte.n_entries);
    spng_trns trns{};
    if (spng_get_trns(ctx, &trns) != 0) {
        trns.n_type3_entries = 0;
    }
    for (uint32_t i = 0; i < 256; i++) {
        const spng_plte_entry& e = plte.entries[i];
        int alpha = i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
        uint8_t entry[3] = {e.red, e.green, e.blue};
        for (int c = 0; c < 3; c++) {
            info.palette[i][c] = i < plte.n_entries ? over_black(entry[c], alpha) >> 2 : 0;
        }
    }
    return 0;
}

// Opens the file and reads the header into PictureInfo, with the palette of
// a palette picture as a GIF's header read gives it.
int read_header(PictureReading& r, const char* name)
{
    PngReading& png = r.png;
    PictureInfo& info = r.info;
    int opened =
        open_picture_file(png.file, input_path(r.input, name).c_str(), r.input.open_mode, &r.held);
    if (opened != 1) {
        show_open_failure(r, opened, KIND, name);
        return 0;
    }
    png.stream.reset(new (std::nothrow) PngStream{});
    png.png.reset(spng_ctx_new(0));
    if (!png.stream || !png.png) {
        show_no_memory(r);
        return 0;
    }
    png.stream->file = &png.file;
    spng_ctx* ctx = png.png.get();
    spng_set_png_stream(ctx, read_stream, png.stream.get());
    spng_set_chunk_limits(ctx, CHUNK_LIMIT, CHUNK_CACHE_LIMIT);
    spng_ihdr ihdr{};
    if (int error = spng_get_ihdr(ctx, &ihdr)) {
        return fail(r, name, error);
    }
    if (ihdr.width > MAX_STATED_SIDE || ihdr.height > MAX_STATED_SIDE) {
        show_too_big(r, name);
        return 0;
    }
    png.bit_depth = ihdr.bit_depth;
    png.colour_type = ihdr.color_type;
    png.interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    snprintf(info.name, sizeof info.name, "%s", name);
    info.width = uint16_t(ihdr.width);
    info.height = uint16_t(ihdr.height);
    info.layout = plain_rows(info.width, info.height);
    info.colours = grey_picture(png) ? PICTURE_GREY : PICTURE_COLOUR;
    if (palette_picture(png)) {
        if (int error = take_palette(png, info)) {
            return fail(r, name, error);
        }
    }
    info.layout.orientation = png_exif_orientation(png.file);
    return 1;
}

// Palette indexes of 1, 2, 4 or 8 bits, the first in the high bits.
void unpack_indexes(const uint8_t* in, int depth, uint16_t width, uint8_t* out)
{
    if (depth == 8) {
        std::memcpy(out, in, width);
        return;
    }
    int per_byte = 8 / depth;
    uint8_t mask = uint8_t((1 << depth) - 1);
    for (int x = 0; x < width; x++) {
        // At depth 2, four pixels share a byte. Pixel 5 is the second in byte 1, so the shift is 8
        // - 2 * 2 = 4, and a byte of 0x1B gives 1 after the mask.
        int shift = 8 - depth * (x % per_byte + 1);
        out[x] = uint8_t(in[x / per_byte] >> shift & mask);
    }
}

int put_row(PictureReading& r, const uint8_t* row, RowSink sink)
{
    PngReading& png = r.png;
    if (!png.indexes) {
        return put_colour_row(png.colour, row, 4);
    }
    unpack_indexes(row, png.bit_depth, r.info.width, png.indexes.get());
    return sink_row(sink, png.indexes.get(), r.info.width);
}

int deliver_progressive(PictureReading& r, const char* name, int format, int flags, RowSink sink)
{
    PngReading& png = r.png;
    spng_ctx* ctx = png.png.get();
    if (int error = spng_decode_image(ctx, nullptr, 0, format, flags | SPNG_DECODE_PROGRESSIVE)) {
        return fail(r, name, error);
    }
    if (!png.opaque_rgb) {
        png.decoded.reset(new (std::nothrow) uint8_t[png.row_bytes]);
        if (!png.decoded) {
            show_no_memory(r);
            return 0;
        }
    }
    // The last row comes with SPNG_EOI.
    for (uint16_t y = 0; y < r.info.height; y++) {
        uint8_t* row = png.opaque_rgb ? colour_row_room(png.colour) : png.decoded.get();
        int error = spng_decode_row(ctx, row, png.row_bytes);
        if (error != 0 && !(error == SPNG_EOI && y + 1 == r.info.height)) {
            return fail(r, name, error);
        }
        int answer = png.opaque_rgb ? put_laid_colour_row(png.colour) : put_row(r, row, sink);
        if (!sink_goes_on(r, answer, png.file, KIND, name)) {
            return 0;
        }
    }
    return 1;
}

// What the library's decoding of a whole picture uses, moved out of the
// reading for its time, so that a decoding given up on holds all of it and
// frees it when it ends (the library's context before what it reads from).
struct PngDecoding {
    std::unique_ptr<uint8_t[]> rest;
    std::unique_ptr<PngStream> stream;
    std::unique_ptr<spng_ctx, SpngFree> png;
    std::unique_ptr<uint8_t[]> decoded;
    int error = 0;
};

// The whole picture into png.decoded: aside, from the rest of the file read
// first, where the rest can be held; else here from the file.
int decode_whole(PictureReading& r, const char* name, int format, int flags, RowSink sink,
                 size_t bytes)
{
    PngReading& png = r.png;
    PictureFile& file = png.file;
    auto owned = std::make_shared<PngDecoding>();
    PngDecoding& decoding = *owned;
    size_t rest = file.size - file.position;
    if (sink.wait && rest <= MAX_HELD_PIXELS * 4) {
        decoding.rest.reset(new (std::nothrow) uint8_t[std::max<size_t>(rest, 1)]);
    }
    if (decoding.rest) {
        size_t got = 0;
        if (int answer = read_for_aside(file, decoding.rest.get(), rest, sink, &got); answer < 0) {
            return sink_goes_on(r, answer, file, KIND, name);
        }
        png.stream->rest = decoding.rest.get();
        png.stream->rest_size = got;
        png.stream->rest_read = 0;
        png.stream->file = nullptr;
    } else {
        sink.wait = nullptr; // the file is read as the library asks: here
    }
    decoding.stream = std::move(png.stream);
    decoding.png = std::move(png.png);
    decoding.decoded = std::move(png.decoded);
    AsideDecode decode = [owned = std::move(owned), bytes, format,
                          flags](const std::atomic<bool>& given_up) {
        owned->stream->given_up = &given_up;
        owned->error =
            spng_decode_image(owned->png.get(), owned->decoded.get(), bytes, format, flags);
    };
    int answer = decode_aside(sink, bytes + rest, decode);
    if (answer < 0) {
        return sink_goes_on(r, answer, file, KIND, name); // the decoding is gone
    }
    png.stream = std::move(decoding.stream);
    png.stream->file = &file;
    png.stream->rest = nullptr;
    png.stream->given_up = nullptr;
    png.png = std::move(decoding.png);
    png.decoded = std::move(decoding.decoded);
    if (decoding.error) {
        return fail(r, name, decoding.error);
    }
    return 1;
}

int deliver_whole(PictureReading& r, const char* name, int format, int flags, RowSink sink)
{
    PngReading& png = r.png;
    size_t bytes = png.row_bytes * r.info.height;
    if (bytes > MAX_HELD_PIXELS * 4) {
        show_too_big(r, name);
        return 0;
    }
    png.decoded.reset(new (std::nothrow) uint8_t[bytes]);
    if (!png.decoded) {
        show_no_memory(r);
        return 0;
    }
    if (!decode_whole(r, name, format, flags, sink, bytes)) {
        return 0;
    }
    for (uint16_t y = 0; y < r.info.height; y++) {
        int answer = put_row(r, png.decoded.get() + png.row_bytes * y, sink);
        if (!sink_goes_on(r, answer, png.file, KIND, name)) {
            return 0;
        }
    }
    return 1;
}

int deliver_rows(PictureReading& r, const char* name, RowForm form, RowSink sink)
{
    PngReading& png = r.png;
    PictureInfo& info = r.info;
    bool indexes = palette_picture(png) && form == ROWS_INDEXES;
    // Opaque RGB rows go as the library gives them, straight where they
    // are wanted: laid over black, they are the same.
    png.opaque_rgb = false;
    if (png.colour_type == SPNG_COLOR_TYPE_TRUECOLOR && png.bit_depth == 8 && !png.interlaced) {
        spng_trns trns{};
        int error = spng_get_trns(png.png.get(), &trns);
        if (error != 0 && error != SPNG_ECHUNKAVAIL) {
            return fail(r, name, error);
        }
        png.opaque_rgb = error == SPNG_ECHUNKAVAIL;
    }
    int format = indexes ? SPNG_FMT_PNG : png.opaque_rgb ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8;
    int flags = indexes || png.opaque_rgb ? 0 : SPNG_DECODE_TRNS;
    if (indexes) {
        png.indexes.reset(new (std::nothrow) uint8_t[info.width]);
    }
    bool ready = indexes ? bool(png.indexes)
                         : start_colour_rows(png.colour, info, info.width, grey_picture(png), form,
                                             sink, info.height, reading_cpus(r), false,
                                             png.interlaced ? PIPE_ROWS : ROWS_AHEAD) == 1;
    if (!ready) {
        show_no_memory(r);
        return 0;
    }
    size_t bytes = 0;
    if (int error = spng_decoded_image_size(png.png.get(), format, &bytes)) {
        return fail(r, name, error);
    }
    png.row_bytes = bytes / info.height;
    if (png.interlaced) {
        return deliver_whole(r, name, format, flags, sink);
    }
    return deliver_progressive(r, name, format, flags, sink);
}

// Gives back everything a call held, however it ends.
struct Release {
    PngReading& png;
    ~Release()
    {
        png.png.reset();
        png.stream.reset();
        close_picture_file(png.file);
        end_colour_rows(png.colour);
        png.decoded.reset();
        png.indexes.reset();
    }
};

} // namespace

void SpngFree::operator()(spng_ctx* ctx) const
{
    spng_ctx_free(ctx);
}

int png_read_info(PictureReading& reading, const char* name)
{
    begin_read(reading);
    Release release{reading.png};
    int read = read_header(reading, name);
    rethrow_held(reading);
    return read;
}

int png_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink)
{
    begin_read(reading);
    Release release{reading.png};
    int delivered = read_header(reading, name) ? deliver_rows(reading, name, form, sink) : 0;
    rethrow_held(reading);
    return delivered;
}
