// A picture shown full screen by the viewer of its kind, until a key is
// pressed.
#include "display/viewer.h"
#include "readers/jpeg.h"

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
