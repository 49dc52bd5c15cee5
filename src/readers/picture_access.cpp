// Access to a picture by its kind: its header, its rows.
#include "readers/picture_kinds.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"

namespace {

// The context is the plain function's own address, cast back to its exact type before the call.
int call_plain(void* plain, uint8_t* row, uint16_t length)
{
    return reinterpret_cast<int (*)(uint8_t*, uint16_t)>(plain)(row, length);
}

} // namespace

// Stores the function pointer itself as the context, so nothing is allocated or has to outlive the
// sink; `wait` stays null.
RowSink::RowSink(int (*plain)(uint8_t* row, uint16_t length))
    : put(call_plain), context(reinterpret_cast<void*>(plain))
{
}

// Width and height are kept as stored in the file: a 4000 x 3000 picture that turns sideways
// answers 3000 here and 4000 for its height.
uint16_t upright_width(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.height : info.width;
}

uint16_t upright_height(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.width : info.height;
}

// begin_read comes before the kind is looked up, so it runs even for a code without a table row,
// which then gives 0.
int read_picture_info(PictureReading& reading, const char* name, PicKind kind)
{
    begin_read(reading);
    const PictureKind* k = picture_kind(kind);
    return k ? k->read_info(reading, name) : 0;
}

int decode_picture(PictureReading& reading, const char* name, PicKind kind, RowSink sink)
{
    begin_read(reading);
    const PictureKind* k = picture_kind(kind);
    return k ? k->decode(reading, name, sink) : 0;
}

int read_picture_info(const char* name, PicKind kind)
{
    return read_picture_info(main_reading, name, kind);
}

int decode_picture(const char* name, PicKind kind, RowSink sink)
{
    return decode_picture(main_reading, name, kind, sink);
}
