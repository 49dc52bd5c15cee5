// Hostile WebP files through the WebP reader (libwebp).
#include "readers/webp_reader.h"
#include "library_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::read_hostile<WebpReading, webp_read_info, webp_decode>("pic.web", "PIC.WEB", data,
                                                                        size);
}
