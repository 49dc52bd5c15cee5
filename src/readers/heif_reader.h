// The HEIF reader on libheif, for HEIC, HEIF and AVIF pictures alike (HEVC
// through libde265, AV1 through dav1d or aom): the primary image's header
// into PictureInfo, and its rows, top to bottom, for a RowSink through
// ColourRows. The library turns and mirrors the image as the file says
// (irot, imir) and decodes it whole, so its size is checked first; deeper
// samples are reduced to 8 bits and transparent pixels laid over black.
#pragma once
#include "readers/colour_rows.h"
#include "readers/picture_file.h"
#include <memory>
#include <mutex>

struct heif_context;
struct heif_image_handle;
struct heif_image;

struct HeifFree {
    void operator()(heif_context* context) const;
    void operator()(const heif_image_handle* handle) const;
    void operator()(heif_image* image) const;
};

// Where the library's reads go: the reading's file, shared with a
// decoding aside (readers/decode_aside.h). A reading that gives its
// decoding up takes the file away (reads then give nothing), so the file
// is closed at once, never by the decoding left behind.
struct HeifStream {
    std::mutex lock; // over a read, and the file taken away
    PictureFile* file = nullptr;
};

// The whole working state of one HEIF reading, the reading's own
// (picture_reading.h); a call leaves nothing held.
struct HeifReading {
    PictureFile file;
    std::shared_ptr<HeifStream> stream;
    std::unique_ptr<heif_context, HeifFree> context;
    std::unique_ptr<const heif_image_handle, HeifFree> handle; // the primary image
    std::unique_ptr<heif_image, HeifFree> image;
    bool alpha = false;
    ColourRows colour;
};

struct PictureReading;

// Name, width and height (as shown, after turning) and colours
// (PICTURE_COLOUR); 1, or 0 after a message.
int heif_read_info(PictureReading& reading, const char* name);
// The header as heif_read_info, then every row; 1 when all were delivered,
// 0 after a message or when the sink stopped the decoding (STOPPED_BY_USER
// shows nothing).
int heif_decode(PictureReading& reading, const char* name, RowForm form, RowSink sink);
