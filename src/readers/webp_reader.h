// The WebP reader on libwebp: the header into PictureInfo, and the picture
// row by row, top to bottom, for a RowSink through ColourRows. A still
// picture (lossy or lossless) is fed to the incremental decoder a block at
// a time and its rows go on as they are decoded; an animation gives its
// first frame on its canvas. Transparent pixels are laid over black. A still
// picture's rows may come scaled down by the library. The orientation of
// an EXIF chunk goes into the layout; the rows come as stored.
#pragma once
#include "readers/colour_rows.h"
#include "readers/picture_file.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

struct WebpFree {
    void operator()(WebPIDecoder* decoder) const;
    void operator()(WebPAnimDecoder* decoder) const;
};

// The whole working state of one WebP reading, the reading's own
// (picture_reading.h); a call leaves nothing held.
struct WebpReading {
    PictureFile file;
    WebPBitstreamFeatures features{};
    // The file's bytes read so far: its start, a block to feed, or all of an
    // animation.
    std::unique_ptr<uint8_t[]> data;
    size_t data_size = 0;
    size_t data_length = 0;
    WebPDecoderConfig config{}; // its output holds the decoded picture
    std::unique_ptr<WebPIDecoder, WebpFree> decoder;
    std::unique_ptr<WebPAnimDecoder, WebpFree> animation;
    ColourRows colour;
    uint16_t rows_done = 0;
    // Set by the caller: a still picture's rows scaled by the library to
    // this size; 0 x 0 for the size of the header read's layout.
    uint16_t scale_width = 0, scale_height = 0;
};

struct PictureReading;

// Name, width, height (of the canvas for an animation) and colours
// (PICTURE_COLOUR: WebP has no grey or palette pictures); the layout is the
// size of the rows a MIV is made of: a still picture comes scaled down by
// the library by the largest whole factor that divides both sides and
// leaves at least 800 x 600 pixels, else into MAX_PICTURE_SIDE where it is
// beyond, aspect kept, no side below MIV_SIDE_MAX (or its own size). 1, or
// 0 after a message.
int webp_read_info(PictureReading& reading, const char* name);
// The header as webp_read_info, then every row, at the size asked for (an
// animation always at its own), which the layout gives before the first
// row; 1 when all were delivered, 0 after a message or when the sink
// stopped the decoding (STOPPED_BY_USER shows nothing).
int webp_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink);
