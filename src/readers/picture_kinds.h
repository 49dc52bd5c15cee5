// The kinds of picture, in one table that the readers, the PIC panel's
// listing, the viewer and the README follow: each kind's files and the 8.3
// extensions they are listed under, its place in the listing (the table's
// order), how its header and rows are read, how it is shown, and what one
// making of it may hold. A new kind is one row here and its reader.
#pragma once
#include "readers/picture.h"
#include <cstddef>
#include <cstdint>

// Files of one 8.3 extension: the extension the PIC panel lists them under
// ("JPG") and the host extensions shown as it ("jpg", "jpeg", ...).
struct ListedExtension {
    const char* listed;
    const char* files[4];
};

// How a kind is shown full screen (the viewers are display's).
enum KindShowing : uint8_t {
    SHOWN_AS_GIF,  // its palette, in the 256-colour mode that fits it
    SHOWN_AS_JPEG, // through the JPEG library's showing
    SHOWN_BY_KIND, // a palette picture as a GIF, any other as a JPEG is
};

struct PictureKind {
    PicKind kind;
    const char* name; // as the README names it
    ListedExtension extensions[2];
    // The header into the reading's PictureInfo; 1, or 0 after a message.
    int (*read_info)(PictureReading& reading, const char* name);
    // Every row as palette indexes to the sink; non-zero when all came.
    int (*decode)(PictureReading& reading, const char* name, RowSink sink);
    // For a kind read by a library that can also give RGB rows, and scale
    // (a still WebP) to scale_width x scale_height when they are not 0.
    int (*decode_form)(PictureReading& reading, const char* name, RowForm form, RowSink sink,
                       uint16_t scale_width, uint16_t scale_height);
    KindShowing showing;
    // The most one making of it may hold at once (for the workers' budget).
    uint64_t making_memory;
};

// Every kind, in the order the PIC panel lists them.
extern const PictureKind PICTURE_KINDS[];
extern const size_t PICTURE_KIND_COUNT;

// The kind's row; null for a code that is no picture (PIC_KIND_DIR).
const PictureKind* picture_kind(PicKind kind);
