// Hostile GIF files through the header read and the row decoding, as
// "Add to group" runs them: every row must lie inside its buffer, and the
// machine must be left as it was.
#include "fuzz_machine.h"
#include "readers/gif.h"

namespace {

struct Count {
    uint32_t rows;
    uint32_t short_rows;
    uint32_t sum;
} count;

// Reads every pixel it is given, so a row outside its buffer shows.
int counting_sink(uint8_t* row, uint16_t length)
{
    if (length > picture_info.width) {
        fuzz::fail("a row longer than the picture");
    }
    if (count.short_rows > 0) {
        fuzz::fail("a row after the last, shorter one");
    }
    if (length < picture_info.width) {
        count.short_rows++;
    }
    for (uint16_t i = 0; i < length; i++) {
        count.sum += row[i];
    }
    count.rows++;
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
    fuzz::write_file("pic.gif", data, size);
    if (gif_read_info("PIC.GIF")) {
        count = Count{};
        gif_decode("PIC.GIF", counting_sink);
    }
    fuzz::check_clean();
    return 0;
}
