// Hostile JPEG files through the header read and, for a picture whose rows
// come at most 4000 pixels each way (larger ones come scaled down), the
// decoding into palette rows. The machine must be left as it was.
#include "fuzz_machine.h"
#include "readers/jpeg.h"

namespace {

uint32_t sum;

int counting_sink(uint8_t* row, uint16_t length)
{
    if (length != picture_info.layout.width) {
        fuzz::fail("a row of another width than the picture's rows");
    }
    for (uint16_t i = 0; i < length; i++) {
        sum += row[i];
    }
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::write_file("pic.jpg", data, size);
    if (jpeg_read_info("PIC.JPG") && picture_info.layout.width <= MAX_PICTURE_SIDE &&
        picture_info.layout.height <= MAX_PICTURE_SIDE) {
        jpeg_decode("PIC.JPG", counting_sink);
    }
    fuzz::check_clean();
    return 0;
}
