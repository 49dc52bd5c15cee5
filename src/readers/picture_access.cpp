// Access to a picture by its kind: its header, its rows.
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "readers/library_picture.h"

thread_local constinit PictureInfo picture_info{};

// An orientation that lies on its side swaps the stored sides: 640 x 480 then gives 480 here and
// 640 from upright_height.
uint16_t upright_width(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.height : info.width;
}

uint16_t upright_height(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.width : info.height;
}

int read_picture_info(const char* name, PicKind kind)
{
    switch (kind) {
    case PIC_KIND_GIF:
        return gif_read_info(name);
    case PIC_KIND_JPEG:
        return jpeg_read_info(name);
    case PIC_KIND_PNG:
    case PIC_KIND_WEBP:
    case PIC_KIND_HEIF:
        return library_read_info(name, kind);
    default:
        return 0;
    }
}

// The sink gets palette indexes whatever the kind's file holds. The library readers are told so by
// ROWS_INDEXES, and the scale stays at its default of 0 x 0, so no smaller WebP is asked for.
int decode_picture(const char* name, PicKind kind, RowSink sink)
{
    switch (kind) {
    case PIC_KIND_GIF:
        return gif_decode(name, sink);
    case PIC_KIND_JPEG:
        return jpeg_decode(name, sink);
    case PIC_KIND_PNG:
    case PIC_KIND_WEBP:
    case PIC_KIND_HEIF:
        return library_decode(name, kind, ROWS_INDEXES, sink);
    default:
        return 0;
    }
}
