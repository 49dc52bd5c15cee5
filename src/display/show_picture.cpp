// A picture shown full screen by the viewer of its kind, until a key is
// pressed.
#include "display/show_steps.h"
#include "display/viewer.h"
#include "readers/jpeg.h"

int show_picture(const char* name, PicKind kind)
{
    begin_showing();
    switch (kind) {
    case PIC_KIND_GIF:
        return show_gif(name);
    case PIC_KIND_JPEG:
        return show_jpeg(name);
    case PIC_KIND_PNG:
    case PIC_KIND_WEBP:
    case PIC_KIND_HEIF:
        return show_library_picture(name, kind);
    default:
        return 0;
    }
}
