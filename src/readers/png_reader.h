// The PNG reader on libspng: the header into PictureInfo, and the picture
// row by row, top to bottom, for a RowSink. A palette picture gives its own
// indexes into its palette reduced to 6-bit levels, as a GIF does; any other
// (grey, colour, with alpha, 16-bit) goes through ColourRows. Transparent
// pixels are laid over black; of an animated PNG, the image every reader
// shows (its first frame) is read. The orientation of an eXIf chunk goes
// into the layout; the rows come as stored.
#pragma once
#include "readers/colour_rows.h"
#include "readers/picture_file.h"
#include <atomic>
#include <cstdint>
#include <memory>

struct spng_ctx;

struct SpngFree {
    void operator()(spng_ctx* ctx) const;
};

// Where the library's reads come from: the file, or, while a whole picture
// is decoded aside (readers/decode_aside.h), the rest of the file read
// before, until the decoding is given up on.
struct PngStream {
    PictureFile* file = nullptr;
    const uint8_t* rest = nullptr;
    size_t rest_size = 0;
    size_t rest_read = 0;
    const std::atomic<bool>* given_up = nullptr;
};

// The whole working state of one PNG reading, the reading's own
// (picture_reading.h); a call leaves nothing held.
struct PngReading {
    PictureFile file;
    std::unique_ptr<PngStream> stream; // the library's, at a place of its own
    std::unique_ptr<spng_ctx, SpngFree> png;
    uint8_t bit_depth = 0;
    uint8_t colour_type = 0;
    bool interlaced = false;
    bool opaque_rgb = false; // 8-bit RGB without tRNS: rows decoded as they are wanted
    ColourRows colour;
    std::unique_ptr<uint8_t[]> decoded; // one row, or the whole picture when interlaced
    size_t row_bytes = 0;
    std::unique_ptr<uint8_t[]> indexes; // one row of a palette picture
};

struct PictureReading;

// Name, width, height and colours (the palette's entries, PICTURE_COLOUR or
// PICTURE_GREY) into the reading's PictureInfo; 1, or 0 after a message.
int png_read_info(PictureReading& reading, const char* name);
// The header as png_read_info, then every row; 1 when all were delivered,
// 0 after a message or when the sink stopped the decoding (STOPPED_BY_USER
// shows nothing). ROWS_RGB gives RGB rows of any picture.
int png_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink);
