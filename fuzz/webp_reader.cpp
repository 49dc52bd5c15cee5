// Hostile WebP files through the WebP reader (libwebp).
#include "readers/webp_reader.h"
#include "library_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    return 0;
}

namespace {

// Half the input's last bytes ask for the picture scaled down by the
// library to about a third, as a showing reduced to fit does.
void scale_down(PictureReading& reading, uint8_t choice)
{
    WebpReading& webp = reading.webp;
    if (choice & 2) {
        webp.scale_width = uint16_t(picture_info.width / 3 + 1);
        webp.scale_height = uint16_t(picture_info.height / 3 + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::read_hostile<webp_read_info, webp_decode>("pic.web", "PIC.WEB", data, size,
                                                           scale_down);
}
