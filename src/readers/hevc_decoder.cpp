// The HEVC decoder plugin: the NAL units pushed (each behind its length)
// are kept with start codes in the packet libavcodec will decode (so it
// takes them without a copy), then decoded at once by a libavcodec context
// of the decoding's own, on the calling thread; the picture's planes are
// copied into a libheif image.
#include "readers/detail/hevc_decoder.h"
#include "readers/detail/decoder_image.h"
#include "readers/picture.h"
#include <climits>
#include <cstdint>
#include <cstring>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>
#include <mutex>
#include <new>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Above libde265's 100: libheif chooses a grid's tile decoders by priority.
constexpr int PRIORITY = 200;
constexpr uint8_t START_CODE[4] = {0, 0, 0, 1};

struct HevcDecoding {
    AVPacket* packet = av_packet_alloc();
    ~HevcDecoding() { av_packet_free(&packet); }
};

const char* plugin_name()
{
    return "libavcodec HEVC";
}

int supports(heif_compression_format format)
{
    return format == heif_compression_HEVC ? PRIORITY : 0;
}

heif_error new_decoder(void** decoder)
{
    auto* d = new (std::nothrow) HevcDecoding;
    if (d && !d->packet) {
        delete d;
        d = nullptr;
    }
    *decoder = d;
    return d ? decoder_ok() : decoder_no_memory();
}

void free_decoder(void* decoder)
{
    delete static_cast<HevcDecoding*>(decoder);
}

// libheif pushes the configuration's NAL units and the picture's, each
// behind a 4-byte length; libavcodec reads them behind start codes.
heif_error push_data(void* decoder, const void* data, size_t size)
{
    AVPacket* packet = static_cast<HevcDecoding*>(decoder)->packet;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t at = 0; size - at >= 4;) {
        size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 |
                        size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        if (length > size - at) {
            return decoder_failed("damaged HEVC data");
        }
        if (length > size_t(INT_MAX / 2) - size_t(packet->size)) {
            return decoder_no_memory();
        }
        int end = packet->size;
        if (av_grow_packet(packet, int(length) + 4) != 0) {
            return decoder_no_memory();
        }
        std::memcpy(packet->data + end, START_CODE, 4);
        std::memcpy(packet->data + end + 4, bytes + at, length);
        at += length;
    }
    return decoder_ok();
}

// The context and the frame, each let go however it ends.
struct AvRun {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    ~AvRun()
    {
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

// Sends the packet, then the end, and takes the picture: 0, or
// libavcodec's error. The packet is libavcodec's from then on.
int decode_picture(AvRun& run, AVPacket* packet)
{
    int sent = avcodec_send_packet(run.context, packet);
    av_packet_unref(packet);
    if (sent < 0) {
        return sent;
    }
    avcodec_send_packet(run.context, nullptr);
    return avcodec_receive_frame(run.context, run.frame);
}

heif_error make_image(const AVFrame& frame, heif_image** out)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_BE | AV_PIX_FMT_FLAG_PAL)) ||
        format->comp[0].depth > 16) {
        return decoder_failed("unexpected HEVC picture");
    }
    bool grey = format->nb_components == 1;
    int bits = format->comp[0].depth;
    int xs = format->log2_chroma_w, ys = format->log2_chroma_h;
    heif_chroma chroma = grey                 ? heif_chroma_monochrome
                         : xs == 1 && ys == 1 ? heif_chroma_420
                         : xs == 1 && ys == 0 ? heif_chroma_422
                         : xs == 0 && ys == 0 ? heif_chroma_444
                                              : heif_chroma_undefined;
    if (chroma == heif_chroma_undefined) {
        return decoder_failed("unexpected HEVC picture");
    }
    DecodedPlanes planes;
    planes.width = frame.width;
    planes.height = frame.height;
    planes.bits = bits;
    planes.chroma = chroma;
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame.data[i];
        planes.stride[i] = frame.linesize[i];
    }
    return make_decoded_image(planes, out);
}

heif_error decode_image(void* decoder, heif_image** out)
{
    AVPacket* packet = static_cast<HevcDecoding*>(decoder)->packet;
    *out = nullptr;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_HEVC);
    AvRun run;
    run.context = codec ? avcodec_alloc_context3(codec) : nullptr;
    run.frame = av_frame_alloc();
    if (!run.context || !run.frame) {
        return decoder_no_memory();
    }
    // One thread: libheif decodes a grid's tiles on threads of its own.
    run.context->thread_count = 1;
    run.context->max_pixels = MAX_HELD_PIXELS;
    if (avcodec_open2(run.context, codec, nullptr) != 0) {
        return decoder_failed("libavcodec would not start");
    }
    if (packet->size == 0) {
        return decoder_failed("no picture data");
    }
    if (decode_picture(run, packet) != 0) {
        return decoder_failed("damaged HEVC picture");
    }
    // The decoder's own buffers go before the image is made; the frame
    // keeps its planes.
    avcodec_free_context(&run.context);
    return make_image(*run.frame, out);
}

heif_decoder_plugin plugin()
{
    heif_decoder_plugin p{};
    p.plugin_api_version = 3;
    p.get_plugin_name = plugin_name;
    p.does_support_format = supports;
    p.new_decoder = new_decoder;
    p.free_decoder = free_decoder;
    p.push_data = push_data;
    p.decode_image = decode_image;
    p.set_strict_decoding = [](void*, int) {};
    p.id_name = "vimbral-hevc";
    return p;
}

} // namespace

void use_hevc_decoder()
{
    static const heif_decoder_plugin decoder = plugin();
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Its messages about damaged data would land on the screen.
        av_log_set_level(AV_LOG_QUIET);
        heif_register_decoder_plugin(&decoder);
    });
}
