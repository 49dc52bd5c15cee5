// Hostile files through one of the readers on a picture library (PNG, WebP,
// HEIF): the header read and, for a picture of at most 4000 pixels each
// way, the rows in the form the input's last byte chooses (and for a WebP
// the size it is scaled to). Every row must be whole and as wide as the
// layout says, a decoding that gives 1 must have delivered all of them, and
// the machine must be left as it was.
#pragma once
#include "fuzz_machine.h"
#include "readers/picture.h"
#include "readers/picture_reading.h"

namespace fuzz {

struct RowCount {
    RowForm form;
    uint32_t rows;
    uint32_t sum;
};

inline RowCount& row_count()
{
    static RowCount count;
    return count;
}

// Reads every byte it is given, so a row outside its buffer shows.
inline int checking_sink(uint8_t* row, uint16_t length)
{
    RowCount& count = row_count();
    if (length != picture_info.layout.width) {
        fail("a row of another width than the layout's");
    }
    if (++count.rows > picture_info.layout.height) {
        fail("more rows than the layout has");
    }
    size_t bytes = count.form == ROWS_RGB ? 3 * size_t(length) : length;
    for (size_t i = 0; i < bytes; i++) {
        count.sum += row[i];
    }
    return 1;
}

// Sets what a decoding is asked for besides its form, from the input's last
// byte, once the header is known.
using Prepare = void (*)(PictureReading& reading, uint8_t choice);

template <int (*Info)(PictureReading&, const char*),
          int (*Decode)(PictureReading&, const char*, RowForm, RowSink)>
int read_hostile(const char* host_name, const char* dos_name, const uint8_t* data, size_t size,
                 Prepare prepare = nullptr)
{
    write_file(host_name, data, size);
    PictureReading& reading = main_reading;
    if (Info(reading, dos_name) && picture_info.width <= MAX_PICTURE_SIDE &&
        picture_info.height <= MAX_PICTURE_SIDE) {
        uint8_t choice = size > 0 ? data[size - 1] : 0;
        RowForm form = choice & 1 ? ROWS_RGB : ROWS_INDEXES;
        if (prepare) {
            prepare(reading, choice);
        }
        row_count() = RowCount{form, 0, 0};
        if (Decode(reading, dos_name, form, checking_sink) &&
            row_count().rows != picture_info.layout.height) {
            fail("a decoding that gave 1 without every row");
        }
    }
    check_clean();
    return 0;
}

} // namespace fuzz
