// Access to a picture by its kind, and the making of one MIV for the group.
#include "display/viewer.h"
#include "miv/dither.h"
#include "miv/resample.h"
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include <cstdio>

PictureInfo picture_info;

uint16_t upright_width(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.height : info.width;
}

uint16_t upright_height(const PictureInfo& info)
{
    return turns_sideways(info.layout.orientation) ? info.width : info.height;
}

int read_picture_info(const char* name, PicKind kind)
{
    switch (kind) {
    case PIC_KIND_GIF:
        return gif_read_info(name);
    case PIC_KIND_JPEG:
        return jpeg_read_info(name);
    default:
        return 0;
    }
}

int show_picture(const char* name, PicKind kind)
{
    switch (kind) {
    case PIC_KIND_GIF:
        return show_gif(name);
    case PIC_KIND_JPEG:
        return show_jpeg(name);
    default:
        return 0;
    }
}

int decode_picture(const char* name, PicKind kind, RowSink sink)
{
    switch (kind) {
    case PIC_KIND_GIF:
        return gif_decode(name, sink);
    case PIC_KIND_JPEG:
        return jpeg_decode(name, sink);
    default:
        return 0;
    }
}

static int refuse(const char* format, const char* name)
{
    char text[128];
    snprintf(text, sizeof text, format, name);
    message_box(text);
    return 0;
}

int make_miv_for_group(const char* name, PicKind kind)
{
    if (!read_picture_info(name, kind))
        return 0;
    // Any size the file can state is made; only the upright size counts.
    if (group.miv_width > upright_width(picture_info) ||
        group.miv_height > upright_height(picture_info))
        return refuse("Picture too small: %s", name);
    switch (group.header.group_type) {
    case GROUP_GRAY:
        return make_grey_miv(name, kind);
    case GROUP_COLOR:
        return make_colour_miv(name, kind);
    case GROUP_DITHERED: {
        int made = make_colour_miv(name, kind);
        if (made == 1)
            dither_miv();
        return made;
    }
    default:
        return 0;
    }
}
