// The MIV of a picture for a group: the picture's upright size checked
// against the group's, then the maker of the group's type (a dithered MIV
// is made in colour, then dithered).
#include "miv/group_miv.h"
#include "miv/detail/making.h"
#include "miv/dither.h"
#include "miv/miv_making.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <cstdio>

static int refuse(PictureReading& reading, const char* format, const char* name)
{
    char text[128];
    snprintf(text, sizeof text, format, name);
    read_failed(reading, text);
    return 0;
}

namespace {

// The reading opens the request's files in its directory for this making
// only, however it ends.
struct InDirectory {
    InputState& input;
    const char* own;
    InDirectory(InputState& in, const char* dir) : input(in), own(in.dir) { in.dir = dir; }
    ~InDirectory() { input.dir = own; }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
};

} // namespace

int make_requested_miv(PictureReading& reading, ResampleState& r, const MakingRequest& request)
{
    InDirectory in_dir(reading.input, request.dir);
    r.reading = &reading;
    r.miv_width = request.miv_width;
    r.miv_height = request.miv_height;
    r.keep_aspect = request.keep_aspect;
    const char* name = request.name;
    if (!read_picture_info(reading, name, request.kind)) {
        return 0;
    }
    // Any size the file can state is made; only the upright size counts.
    if (request.miv_width > upright_width(reading.info) ||
        request.miv_height > upright_height(reading.info)) {
        return refuse(reading, "Picture too small: %s", name);
    }
    switch (request.group_type) {
    case GROUP_GRAY:
        return make_miv_of(reading, r, name, request.kind, false);
    case GROUP_COLOR:
        return make_miv_of(reading, r, name, request.kind, true);
    case GROUP_DITHERED: {
        int made = make_miv_of(reading, r, name, request.kind, true);
        if (made == 1) {
            dither_miv(r);
        }
        return made;
    }
    default:
        return 0;
    }
}

int make_miv_for_group(const char* name, PicKind kind)
{
    return make_requested_miv(main_reading, main_making(), group_making_request(name, kind));
}
