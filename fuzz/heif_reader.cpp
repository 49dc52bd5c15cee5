// Hostile HEIC and AVIF files through the HEIF reader (libheif).
#include "readers/heif_reader.h"
#include "library_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::read_hostile<heif_read_info, heif_decode>("pic.hei", "PIC.HEI", data, size);
}
