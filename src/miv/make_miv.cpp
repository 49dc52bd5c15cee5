// The two makers: a picture decoded row by row into a grey or colour MIV.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "shell/main_loop.h"

namespace {

int make_miv(const char* name, PicKind kind, bool colour)
{
    if (!read_picture_info(name, kind) || !begin_resample(colour)) {
        return 0;
    }
    int decoded = decode_picture(name, kind, colour ? colour_row_sink : grey_row_sink);
    flush_last_row(colour);
    close_dialog();
    release_work_areas();
    // Only a positive answer means the whole picture arrived.
    return decoded > 0 ? 1 : 0;
}

} // namespace

int make_grey_miv(const char* name, PicKind kind)
{
    return make_miv(name, kind, false);
}

int make_colour_miv(const char* name, PicKind kind)
{
    return make_miv(name, kind, true);
}
