// The two makers: a picture decoded row by row into a grey or colour MIV.
#include "miv/detail/making.h"
#include "miv/miv_making.h"
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include <cstddef>
#include <vector>

// The MIV is small: it is turned as a whole, after the making.
void turn_miv_upright(const ResampleState& r, bool colour)
{
    uint8_t orientation = r.rows.orientation;
    if (orientation <= ORIENTATION_UPRIGHT || orientation > ORIENTATION_LAST) {
        return;
    }
    int bytes = colour ? 2 : 1;
    size_t size = size_t(r.out_width) * r.out_height * size_t(bytes);
    std::vector<uint8_t> stored(r.out.pixels, r.out.pixels + size);
    turn_upright(stored.data(), r.out_width, r.out_height, bytes, orientation, r.out.pixels);
}

int make_miv_of(PictureReading& reading, ResampleState& r, const char* name, PicKind kind,
                bool colour)
{
    r.reading = &reading;
    if (!read_picture_info(reading, name, kind) ||
        !begin_resample(r, colour, &reading.info.layout)) {
        return 0;
    }
    int decoded =
        decode_picture(reading, name, kind, colour ? colour_row_sink(r) : grey_row_sink(r));
    flush_last_row(r, colour);
    turn_miv_upright(r, colour);
    port_close_window(making_port(r));
    release_work_areas(r);
    // Only a positive answer means the whole picture arrived.
    return decoded > 0 ? 1 : 0;
}

int make_grey_miv(const char* name, PicKind kind)
{
    return make_miv_of(main_reading, main_making(), name, kind, false);
}

int make_colour_miv(const char* name, PicKind kind)
{
    return make_miv_of(main_reading, main_making(), name, kind, true);
}
