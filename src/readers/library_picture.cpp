/*
 * Switches on the kind to one of three readers and builds that reader's state inside the case, so
 * nothing carries over from a header read to a later decode. The reader's own result goes back
 * unchanged.
 */
#include "readers/library_picture.h"
#include "readers/heif_reader.h"
#include "readers/png_reader.h"
#include "readers/webp_reader.h"

bool is_library_kind(PicKind kind)
{
    return kind == PIC_KIND_PNG || kind == PIC_KIND_WEBP || kind == PIC_KIND_HEIF;
}

int library_read_info(const char* name, PicKind kind)
{
    switch (kind) {
    case PIC_KIND_PNG: {
        PngReading png;
        return png_read_info(png, name);
    }
    case PIC_KIND_WEBP: {
        WebpReading webp;
        return webp_read_info(webp, name);
    }
    case PIC_KIND_HEIF: {
        HeifReading heif;
        return heif_read_info(heif, name);
    }
    default:
        return 0;
    }
}

int library_decode(const char* name, PicKind kind, RowForm form, RowSink sink, uint16_t scale_width,
                   uint16_t scale_height)
{
    switch (kind) {
    case PIC_KIND_PNG: {
        PngReading png;
        return png_decode(png, name, form, sink);
    }
    case PIC_KIND_WEBP: {
        WebpReading webp;
        // Both sizes must be in the state before webp_decode starts; the other two cases drop
        // them, so those readers never learn of a wanted scale.
        webp.scale_width = scale_width;
        webp.scale_height = scale_height;
        return webp_decode(webp, name, form, sink);
    }
    case PIC_KIND_HEIF: {
        HeifReading heif;
        return heif_decode(heif, name, form, sink);
    }
    default:
        return 0;
    }
}
