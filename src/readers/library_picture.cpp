#include "readers/library_picture.h"
#include "readers/picture_reading.h"

bool is_library_kind(PicKind kind)
{
    return kind == PIC_KIND_PNG || kind == PIC_KIND_WEBP || kind == PIC_KIND_HEIF;
}

int library_read_info(PictureReading& reading, const char* name, PicKind kind)
{
    switch (kind) {
    case PIC_KIND_PNG:
        return png_read_info(reading, name);
    case PIC_KIND_WEBP:
        return webp_read_info(reading, name);
    case PIC_KIND_HEIF:
        return heif_read_info(reading, name);
    default:
        return 0;
    }
}

int library_decode(PictureReading& reading, const char* name, PicKind kind, RowForm form,
                   RowSink sink, uint16_t scale_width, uint16_t scale_height)
{
    switch (kind) {
    case PIC_KIND_PNG:
        return png_decode(reading, name, form, sink);
    case PIC_KIND_WEBP:
        reading.webp.scale_width = scale_width;
        reading.webp.scale_height = scale_height;
        return webp_decode(reading, name, form, sink);
    case PIC_KIND_HEIF:
        return heif_decode(reading, name, form, sink);
    default:
        return 0;
    }
}

int library_read_info(const char* name, PicKind kind)
{
    return library_read_info(main_reading, name, kind);
}

int library_decode(const char* name, PicKind kind, RowForm form, RowSink sink, uint16_t scale_width,
                   uint16_t scale_height)
{
    return library_decode(main_reading, name, kind, form, sink, scale_width, scale_height);
}
