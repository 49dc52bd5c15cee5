// The two makers: a picture decoded row by row into a grey or colour MIV.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "store/group_store.h"
#include "textui/dialog.h"
#include <cstddef>
#include <vector>

namespace {

int make_miv(const char* name, PicKind kind, bool colour)
{
    if (!read_picture_info(name, kind) || !begin_resample(colour, &picture_info.layout)) {
        return 0;
    }
    int decoded = decode_picture(name, kind, colour ? colour_row_sink : grey_row_sink);
    flush_last_row(colour);
    turn_miv_upright(colour);
    close_dialog();
    release_work_areas();
    // Only a positive answer means the whole picture arrived.
    return decoded > 0 ? 1 : 0;
}

} // namespace

// The MIV is small: it is turned as a whole, after the making.
void turn_miv_upright(bool colour)
{
    uint8_t orientation = resample.rows.orientation;
    if (orientation <= ORIENTATION_UPRIGHT || orientation > ORIENTATION_LAST) {
        return;
    }
    int bytes = colour ? 2 : 1;
    size_t size = size_t(resample.out_width) * resample.out_height * size_t(bytes);
    std::vector<uint8_t> stored(pixel_block, pixel_block + size);
    turn_upright(stored.data(), resample.out_width, resample.out_height, bytes, orientation,
                 pixel_block);
}

int make_grey_miv(const char* name, PicKind kind)
{
    return make_miv(name, kind, false);
}

int make_colour_miv(const char* name, PicKind kind)
{
    return make_miv(name, kind, true);
}
