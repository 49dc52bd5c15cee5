// HEIF pictures through libheif, read from the file by the DOS service.
#include "readers/heif_reader.h"
#include "platform/dos.h"
#include "readers/decode_aside.h"
#include "readers/detail/av1_decoder.h"
#include "readers/detail/heif_canvas.h"
#include "readers/detail/hevc_decoder.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <new>

namespace {

const char* const KIND = "HEIF";
constexpr int MAX_TILE_THREADS = 6;

HeifStream& stream_of(void* userdata)
{
    return *static_cast<HeifStream*>(userdata);
}

int64_t reader_position(void* userdata)
{
    HeifStream& stream = stream_of(userdata);
    std::lock_guard<std::mutex> held(stream.lock);
    return stream.file ? stream.file->position : 0;
}

// The library asserts that a read or a move within the file succeeds (it
// has checked the file's size first), so a failed read gives zeros and
// the failure is taken up once the library has returned; so does a read
// with the file taken away (the tiles not read yet decode as nothing).
int reader_read(void* data, size_t size, void* userdata)
{
    HeifStream& stream = stream_of(userdata);
    std::lock_guard<std::mutex> held(stream.lock);
    size_t got = stream.file ? read_picture_file(*stream.file, data, size) : 0;
    if (got < size) {
        std::memset(static_cast<uint8_t*>(data) + got, 0, size - got);
    }
    return 0;
}

int reader_seek(int64_t to, void* userdata)
{
    HeifStream& stream = stream_of(userdata);
    std::lock_guard<std::mutex> held(stream.lock);
    if (stream.file) {
        seek_picture_file(*stream.file, uint64_t(std::clamp<int64_t>(to, 0, stream.file->size)));
    }
    return 0;
}

heif_reader_grow_status reader_wait(int64_t size, void* userdata)
{
    HeifStream& stream = stream_of(userdata);
    std::lock_guard<std::mutex> held(stream.lock);
    if (!stream.file || size <= int64_t(stream.file->size)) {
        return heif_reader_grow_status_size_reached;
    }
    return heif_reader_grow_status_size_beyond_eof;
}

const heif_reader FILE_READER = {1, reader_position, reader_read, reader_seek, reader_wait};

int fail(PictureReading& r, const char* name, const char* detail)
{
    show_read_failure(r, r.heif.file, KIND, name, detail);
    return 0;
}

// The library's own exceptions (it is written in C++) end the reading as
// its errors do; anything else goes on to the caller.
template <typename Step> int guarded(PictureReading& r, const char* name, Step step)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        show_no_memory(r);
    } catch (const std::exception& e) {
        fail(r, name, e.what());
    }
    return 0;
}

// The library reads the file through FILE_READER, one read at a time
// whatever its threads (it holds a lock over each move and read).
int read_context(PictureReading& r, const char* name, int threads)
{
    HeifReading& heif = r.heif;
    heif.context.reset(heif_context_alloc());
    if (!heif.context) {
        show_no_memory(r);
        return 0;
    }
    // Each thread holds a tile's decoder: six decode a phone's grid (6 x 8
    // tiles) in eight turns and keep the making within the memory it took
    // decoding one tile at a time; more add memory for little time.
    threads = std::min(threads, MAX_TILE_THREADS);
    heif_context_set_max_decoding_threads(heif.context.get(), threads > 1 ? threads : 0);
    heif.stream = std::make_shared<HeifStream>();
    heif.stream->file = &heif.file;
    heif_error error =
        heif_context_read_from_reader(heif.context.get(), &FILE_READER, heif.stream.get(), nullptr);
    if (heif.file.failed || error.code != heif_error_Ok) {
        return fail(r, name, error.message);
    }
    return 1;
}

// A decoding gets the reading's CPUs for the tiles of a grid, a header
// read none.
int read_header(PictureReading& r, const char* name, int threads)
{
    HeifReading& heif = r.heif;
    PictureInfo& info = r.info;
    int opened =
        open_picture_file(heif.file, input_path(r.input, name).c_str(), r.input.open_mode, &r.held);
    if (opened != 1) {
        show_open_failure(r, opened, KIND, name);
        return 0;
    }
    if (!read_context(r, name, threads)) {
        return 0;
    }
    heif_error error{};
    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(heif.context.get(), &primary);
    heif.handle.reset(primary);
    if (error.code != heif_error_Ok) {
        return fail(r, name, error.message);
    }
    int width = heif_image_handle_get_width(primary);
    int height = heif_image_handle_get_height(primary);
    if (width <= 0 || height <= 0) {
        return fail(r, name, "no picture size");
    }
    if (uint32_t(width) > MAX_STATED_SIDE || uint32_t(height) > MAX_STATED_SIDE) {
        show_too_big(r, name);
        return 0;
    }
    heif.alpha = heif_image_handle_has_alpha_channel(primary) != 0;
    snprintf(info.name, sizeof info.name, "%s", name);
    info.width = uint16_t(width);
    info.height = uint16_t(height);
    // The library turns the image: its rows come upright.
    info.layout = plain_rows(info.width, info.height);
    info.colours = PICTURE_COLOUR;
    return 1;
}

// A grid or overlay is decoded onto a canvas of the size its own data
// states, which may be far more than the picture's.
int check_canvas(PictureReading& r, const char* name)
{
    uint64_t pixels = 0;
    int canvas = heif_largest_canvas(r.heif.file, &pixels);
    if (canvas == CANVAS_DAMAGED) {
        return fail(r, name, "damaged image grid");
    }
    if (canvas == CANVAS_NO_DATA) {
        return fail(r, name, "no picture data");
    }
    if (canvas == CANVAS_TOO_MANY || pixels > MAX_HELD_PIXELS) {
        show_too_big(r, name);
        return 0;
    }
    return 1;
}

struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

int reopen_quietly(PictureReading& r, const char* name)
{
    PictureFile& file = r.heif.file;
    close_picture_file(file);
    int opened =
        open_picture_file(file, input_path(r.input, name).c_str(), DOS_OPEN_NO_INT24, &r.held);
    if (opened != 1) {
        show_open_failure(r, opened, KIND, name);
        return 0;
    }
    return 1;
}

// What the library's decoding uses, moved out of the reading for its
// time, so that a decoding given up on holds all of it and frees it when it
// ends (its reads last: the library's objects go first).
struct HeifDecoding {
    std::shared_ptr<HeifStream> stream;
    std::unique_ptr<heif_context, HeifFree> context;
    std::unique_ptr<const heif_image_handle, HeifFree> handle;
    std::unique_ptr<heif_decoding_options, OptionsFree> options;
    std::unique_ptr<heif_image, HeifFree> image;
    heif_error error{};
};

// The decoded picture and the library's planes (up to 16 bits a sample).
uint64_t decoding_bytes(const PictureReading& r)
{
    return uint64_t(r.info.width) * r.info.height * 6;
}

int decode_image(PictureReading& r, const char* name, const RowSink& sink)
{
    HeifReading& heif = r.heif;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        show_no_memory(r);
        return 0;
    }
    options->convert_hdr_to_8bit = 1;
    // AV1 through dav1d, more than twice as fast as aom, by a decoder of
    // our own that keeps no reference of a damaged picture.
    options->decoder_id = av1_decoder_id(reading_cpus(r));
    // HEVC through libavcodec: a third faster than libde265, the same planes.
    use_hevc_decoder();
    // The library's threads read the tiles, or its decoding runs aside: the
    // file must then fail a disk error at once, as it would on a worker,
    // for no prompt can come from them. The header was read asking as usual.
    if ((reading_cpus(r) > 1 || sink.wait) && !reopen_quietly(r, name)) {
        return 0;
    }
    auto owned = std::make_shared<HeifDecoding>();
    HeifDecoding& decoding = *owned;
    decoding.stream = heif.stream;
    decoding.context = std::move(heif.context);
    decoding.handle = std::move(heif.handle);
    decoding.options = std::move(options);
    heif_chroma chroma = heif.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    AsideDecode decode = [owned = std::move(owned), chroma](const std::atomic<bool>&) {
        heif_image* image = nullptr;
        owned->error = heif_decode_image(owned->handle.get(), &image, heif_colorspace_RGB, chroma,
                                         owned->options.get());
        owned->image.reset(image);
    };
    int answer = decode_aside(sink, decoding_bytes(r), decode);
    if (answer < 0) {
        {
            std::lock_guard<std::mutex> held(heif.stream->lock);
            heif.stream->file = nullptr; // the decoding is gone; the file is closed here
        }
        return sink_goes_on(r, answer, heif.file, KIND, name);
    }
    heif.context = std::move(decoding.context);
    heif.handle = std::move(decoding.handle);
    heif.image = std::move(decoding.image);
    if (heif.file.failed || decoding.error.code != heif_error_Ok) {
        return fail(r, name, decoding.error.message);
    }
    return 1;
}

int put_rows(PictureReading& r, const char* name)
{
    HeifReading& heif = r.heif;
    const PictureInfo& info = r.info;
    const heif_image* image = heif.image.get();
    int channels = heif.alpha ? 4 : 3;
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    if (!plane || heif_image_get_width(image, heif_channel_interleaved) != info.width ||
        heif_image_get_height(image, heif_channel_interleaved) != info.height ||
        heif_image_get_bits_per_pixel(image, heif_channel_interleaved) != 8 * channels) {
        return fail(r, name, "unexpected decoded image");
    }
    for (int y = 0; y < info.height; y++) {
        int answer = put_colour_row(heif.colour, plane + ptrdiff_t(stride) * y, channels);
        if (!sink_goes_on(r, answer, heif.file, KIND, name)) {
            return 0;
        }
    }
    return 1;
}

// Gives back everything a call held, however it ends.
struct Release {
    HeifReading& heif;
    ~Release()
    {
        heif.image.reset();
        heif.handle.reset();
        heif.context.reset();
        heif.stream.reset();
        close_picture_file(heif.file);
        end_colour_rows(heif.colour);
    }
};

} // namespace

void HeifFree::operator()(heif_context* context) const
{
    heif_context_free(context);
}

void HeifFree::operator()(const heif_image_handle* handle) const
{
    heif_image_handle_release(handle);
}

void HeifFree::operator()(heif_image* image) const
{
    heif_image_release(image);
}

int heif_read_info(PictureReading& reading, const char* name)
{
    begin_read(reading);
    Release release{reading.heif};
    int read = guarded(reading, name, [&] { return read_header(reading, name, 0); });
    rethrow_held(reading);
    return read;
}

int heif_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink)
{
    begin_read(reading);
    Release release{reading.heif};
    int decoded = guarded(reading, name, [&] {
        if (!read_header(reading, name, reading_cpus(reading)) || !check_canvas(reading, name)) {
            return 0;
        }
        // The rows come from the whole picture decoded (fast), its tile
        // threads done.
        if (!start_held_colour_rows(reading.heif.colour, reading, name, form, sink, true, 0)) {
            return 0;
        }
        return decode_image(reading, name, sink);
    });
    int delivered = decoded ? put_rows(reading, name) : 0;
    rethrow_held(reading);
    return delivered;
}
