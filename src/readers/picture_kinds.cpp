// The table of picture kinds.
#include "readers/picture_kinds.h"
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "readers/picture_reading.h"

namespace {

constexpr uint64_t MIB = uint64_t(1) << 20;

// The decoder is a template argument, so each use is a plain function of its own that fits the
// table's `decode` pointer, with the row form fixed to indexes.
template <int (*Decode)(PictureReading&, const char*, RowForm, RowSink)>
int indexes_of(PictureReading& reading, const char* name, RowSink sink)
{
    return Decode(reading, name, ROWS_INDEXES, sink);
}

// Fits a decoder that cannot scale to the `decode_form` pointer: the two sizes are dropped, so the
// rows come unscaled whatever the caller asks.
template <int (*Decode)(PictureReading&, const char*, RowForm, RowSink)>
int form_of(PictureReading& reading, const char* name, RowForm form, RowSink sink, uint16_t,
            uint16_t)
{
    return Decode(reading, name, form, sink);
}

// The scale reaches webp_decode through the reading, so it has to be stored before the call.
int webp_form(PictureReading& reading, const char* name, RowForm form, RowSink sink,
              uint16_t scale_width, uint16_t scale_height)
{
    reading.webp.scale_width = scale_width;
    reading.webp.scale_height = scale_height;
    return webp_decode(reading, name, form, sink);
}

// Passes 0, 0 to clear a scale that an earlier webp_form call left in the same reading; indexes_of
// would leave it standing.
int webp_indexes(PictureReading& reading, const char* name, RowSink sink)
{
    return webp_form(reading, name, ROWS_INDEXES, sink, 0, 0);
}

} // namespace

// A null `decode_form` (GIF, JPEG) means the kind gives indexes only, so it must be tested before
// a call. The memory figures are bytes: MAX_HELD_PIXELS * 4 is 256 MiB, and * 6 is 384 MiB.
const PictureKind PICTURE_KINDS[] = {
    {PIC_KIND_GIF,
     "GIF",
     {{"GIF", {"gif"}}},
     gif_read_info,
     gif_decode,
     nullptr,
     SHOWN_AS_GIF,
     4 * MIB}, // the LZW tables and a row
    {PIC_KIND_JPEG,
     "JPEG",
     {{"JPG", {"jpg", "jpeg", "jpe", "jfif"}}},
     jpeg_read_info,
     jpeg_decode,
     nullptr,
     SHOWN_AS_JPEG,
     160 * MIB}, // a 48-megapixel progressive photo's coefficients
    {PIC_KIND_PNG,
     "PNG",
     {{"PNG", {"png"}}},
     png_read_info,
     indexes_of<png_decode>,
     form_of<png_decode>,
     SHOWN_BY_KIND,
     MAX_HELD_PIXELS * 4}, // an interlaced one, as RGBA
    {PIC_KIND_WEBP,
     "WebP",
     {{"WEB", {"webp"}}},
     webp_read_info,
     webp_indexes,
     webp_form,
     SHOWN_BY_KIND,
     MAX_HELD_PIXELS * 4}, // decoded whole, as RGBA
    {PIC_KIND_HEIF,
     "HEIF",
     {{"HEI", {"heic", "heif"}}, {"AVF", {"avif"}}},
     heif_read_info,
     indexes_of<heif_decode>,
     form_of<heif_decode>,
     SHOWN_BY_KIND,
     MAX_HELD_PIXELS * 6}, // decoded whole, and the library's planes
};

// The header declares the table without a bound, so code elsewhere needs this count to walk it.
const size_t PICTURE_KIND_COUNT = sizeof PICTURE_KINDS / sizeof PICTURE_KINDS[0];

// Searches by code because the codes are not positions in the table: GIF is 2 but stands first,
// and 3 is unused. The pointer is into the constant table and stays valid.
const PictureKind* picture_kind(PicKind kind)
{
    for (const PictureKind& k : PICTURE_KINDS) {
        if (k.kind == kind) {
            return &k;
        }
    }
    return nullptr;
}
