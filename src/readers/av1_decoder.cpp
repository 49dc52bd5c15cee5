// The AV1 decoder plugin: the data pushed is kept, then decoded at once by
// a dav1d context of the decoding's own; the picture's planes are copied
// into a libheif image with the colour description of its sequence header.
#include "readers/detail/av1_decoder.h"
#include "readers/detail/decoder_image.h"
#include "readers/picture.h"
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dav1d/dav1d.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>
#include <mutex>
#include <new>
#include <vector>

namespace {

// One decoder for each way of threading: a reading given the CPUs, and
// one of many at once (a worker's), which gets one thread, so that the
// workers together run no more threads than there are CPUs.
const char* const ID = "vimbral-dav1d";
const char* const ONE_THREAD_ID = "vimbral-dav1d-1";
// Below libheif's own decoders: it is used only where it is asked for.
constexpr int PRIORITY = 1;

struct Av1Decoding {
    std::vector<uint8_t> data;
};

const char* plugin_name()
{
    return "dav1d, every reference given back";
}

int supports(heif_compression_format format)
{
    return format == heif_compression_AV1 ? PRIORITY : 0;
}

heif_error new_decoder(void** decoder)
{
    *decoder = new (std::nothrow) Av1Decoding;
    return *decoder ? decoder_ok() : decoder_no_memory();
}

void free_decoder(void* decoder)
{
    delete static_cast<Av1Decoding*>(decoder);
}

heif_error push_data(void* decoder, const void* data, size_t size)
{
    auto& d = *static_cast<Av1Decoding*>(decoder);
    const auto* bytes = static_cast<const uint8_t*>(data);
    try {
        d.data.insert(d.data.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return decoder_no_memory();
    }
    return decoder_ok();
}

// The context, the data and the picture, each let go however it ends.
struct Dav1dRun {
    Dav1dContext* context = nullptr;
    Dav1dData data{};
    Dav1dPicture picture{};
    ~Dav1dRun()
    {
        dav1d_data_unref(&data);
        dav1d_picture_unref(&picture);
        dav1d_close(&context);
    }
};

// Sends the data and takes the picture it gives: 0, or dav1d's error.
int decode_picture(Dav1dRun& run)
{
    for (;;) {
        int sent = run.data.sz > 0 ? dav1d_send_data(run.context, &run.data) : 0;
        if (sent < 0 && sent != DAV1D_ERR(EAGAIN)) {
            return sent;
        }
        int got = dav1d_get_picture(run.context, &run.picture);
        if (got != DAV1D_ERR(EAGAIN)) {
            return got;
        }
        if (run.data.sz == 0 && sent == 0) {
            return got; // all sent, and no picture came of it
        }
    }
}

heif_chroma chroma_of(Dav1dPixelLayout layout)
{
    switch (layout) {
    case DAV1D_PIXEL_LAYOUT_I400:
        return heif_chroma_monochrome;
    case DAV1D_PIXEL_LAYOUT_I420:
        return heif_chroma_420;
    case DAV1D_PIXEL_LAYOUT_I422:
        return heif_chroma_422;
    default:
        return heif_chroma_444;
    }
}

// The colour description as libheif's own plugin gives it.
void describe_colours(heif_image* image, const Dav1dSequenceHeader& header)
{
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (!nclx) {
        return;
    }
    // Values outside the tables are left at the defaults, as libheif does
    // when it does not decode strictly.
    heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(header.pri));
    heif_nclx_color_profile_set_transfer_characteristics(nclx, uint16_t(header.trc));
    heif_nclx_color_profile_set_matrix_coefficients(nclx, uint16_t(header.mtrx));
    nclx->full_range_flag = uint8_t(header.color_range != 0);
    heif_image_set_nclx_color_profile(image, nclx);
    heif_nclx_color_profile_free(nclx);
}

heif_error make_image(const Dav1dPicture& picture, heif_image** out)
{
    const Dav1dPictureParameters& p = picture.p;
    DecodedPlanes planes;
    planes.width = p.w;
    planes.height = p.h;
    planes.bits = p.bpc;
    planes.chroma = chroma_of(p.layout);
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = static_cast<const uint8_t*>(picture.data[i]);
        planes.stride[i] = picture.stride[i > 0 ? 1 : 0]; // both chroma planes share one
    }
    heif_error made = make_decoded_image(planes, out);
    if (made.code != heif_error_Ok) {
        return made;
    }
    if (picture.seq_hdr) {
        describe_colours(*out, *picture.seq_hdr);
    }
    return made;
}

// dav1d's threads: 0 for as many as the process has CPUs.
template <int THREADS> heif_error decode_image(void* decoder, heif_image** out)
{
    auto& d = *static_cast<Av1Decoding*>(decoder);
    *out = nullptr;
    Dav1dSettings settings;
    dav1d_default_settings(&settings);
    settings.frame_size_limit = unsigned(MAX_HELD_PIXELS);
    settings.all_layers = 0;
    settings.max_frame_delay = 1;
    settings.n_threads = THREADS;
    Dav1dRun run;
    if (dav1d_open(&run.context, &settings) != 0) {
        return decoder_failed("dav1d would not start");
    }
    uint8_t* bytes = d.data.empty() ? nullptr : dav1d_data_create(&run.data, d.data.size());
    if (!bytes) {
        return decoder_failed("no picture data");
    }
    std::memcpy(bytes, d.data.data(), d.data.size());
    d.data = {};
    if (decode_picture(run) != 0) {
        return decoder_failed("damaged AV1 picture");
    }
    return make_image(run.picture, out);
}

template <int THREADS> heif_decoder_plugin plugin(const char* id)
{
    heif_decoder_plugin p{};
    p.plugin_api_version = 3;
    p.get_plugin_name = plugin_name;
    p.does_support_format = supports;
    p.new_decoder = new_decoder;
    p.free_decoder = free_decoder;
    p.push_data = push_data;
    p.decode_image = decode_image<THREADS>;
    p.set_strict_decoding = [](void*, int) {};
    p.id_name = id;
    return p;
}

} // namespace

const char* av1_decoder_id(int cpus)
{
    static const heif_decoder_plugin threaded = plugin<0>(ID);
    static const heif_decoder_plugin one_thread = plugin<1>(ONE_THREAD_ID);
    static std::once_flag registered;
    std::call_once(registered, [] {
        heif_register_decoder_plugin(&threaded);
        heif_register_decoder_plugin(&one_thread);
    });
    return cpus > 1 ? ID : ONE_THREAD_ID;
}
