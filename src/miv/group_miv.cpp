// The MIV of a picture for the open group: the picture's upright size
// checked against the group's, then the maker of the group's type (a
// dithered MIV is made in colour, then dithered).
#include "miv/group_miv.h"
#include "miv/dither.h"
#include "miv/resample.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include <cstdio>

static int refuse(const char* format, const char* name)
{
    char text[128];
    snprintf(text, sizeof text, format, name);
    message_box(text);
    return 0;
}

int make_miv_for_group(const char* name, PicKind kind)
{
    if (!read_picture_info(name, kind)) {
        return 0;
    }
    // Any size the file can state is made; only the upright size counts.
    if (group.miv_width > upright_width(picture_info) ||
        group.miv_height > upright_height(picture_info)) {
        return refuse("Picture too small: %s", name);
    }
    switch (group.header.group_type) {
    case GROUP_GRAY:
        return make_grey_miv(name, kind);
    case GROUP_COLOR:
        return make_colour_miv(name, kind);
    case GROUP_DITHERED: {
        int made = make_colour_miv(name, kind);
        if (made == 1) {
            dither_miv();
        }
        return made;
    }
    default:
        return 0;
    }
}
