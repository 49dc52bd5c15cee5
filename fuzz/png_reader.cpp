// Hostile PNG files through the PNG reader (libspng).
#include "readers/png_reader.h"
#include "library_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::read_hostile<png_read_info, png_decode>("pic.png", "PIC.PNG", data, size);
}
