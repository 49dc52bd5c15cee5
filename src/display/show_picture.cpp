// A picture shown full screen by the viewer its kind's row of the picture
// kinds names, until a key is pressed.
#include "display/show_steps.h"
#include "display/viewer.h"
#include "readers/picture_kinds.h"

int show_picture(const char* name, PicKind kind)
{
    begin_showing();
    const PictureKind* k = picture_kind(kind);
    if (!k) {
        return 0;
    }
    switch (k->showing) {
    case SHOWN_AS_GIF:
        return show_gif(name);
    case SHOWN_AS_JPEG:
        return show_jpeg(name);
    case SHOWN_BY_KIND:
        return show_library_picture(name, kind);
    }
    return 0;
}
