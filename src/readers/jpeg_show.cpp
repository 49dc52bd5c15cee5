// Showing a JPEG full screen. Placeholder until the display hooks are built:
// the header hook ends the run silently and nothing is shown.
#include "readers/detail/jpeg_hooks.h"
#include "readers/jpeg.h"

void on_header_show(j_decompress_ptr cinfo)
{
    jpeg_stop(cinfo, "");
}

int show_jpeg(const char*)
{
    return 0;
}
