/*
 * Forwards header reads and row decoding to the function pointers in a kind's table entry, with
 * the overloads that take no reading working on main_reading.
 */
#include "readers/library_picture.h"
#include "readers/picture_kinds.h"
#include "readers/picture_reading.h"

bool is_library_kind(PicKind kind)
{
    const PictureKind* k = picture_kind(kind);
    // A kind without a table entry gives null and counts as no.
    return k && k->decode_form;
}

int library_read_info(PictureReading& reading, const char* name, PicKind kind)
{
    // Only decode_form has been tested, so an entry that sets it must set read_info too.
    return is_library_kind(kind) ? picture_kind(kind)->read_info(reading, name) : 0;
}

int library_decode(PictureReading& reading, const char* name, PicKind kind, RowForm form,
                   RowSink sink, uint16_t scale_width, uint16_t scale_height)
{
    if (!is_library_kind(kind)) {
        // The sink has not been called.
        return 0;
    }
    return picture_kind(kind)->decode_form(reading, name, form, sink, scale_width, scale_height);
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
