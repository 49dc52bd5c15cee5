// Hostile files through one of the readers on a picture library (PNG, WebP,
// HEIF): the header read and, for a picture "Add to group" would take (at
// most 4000 pixels each way), the rows in the form the input's last byte
// chooses. Every row must be whole and inside the picture, a decoding that
// gives 1 must have delivered all of them, and the machine must be left as
// it was.
#pragma once
#include "fuzz_machine.h"
#include "readers/picture.h"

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
    if (length != picture_info.width) {
        fail("a row of another width than the picture");
    }
    if (++count.rows > picture_info.height) {
        fail("more rows than the picture has");
    }
    size_t bytes = count.form == ROWS_RGB ? 3 * size_t(length) : length;
    for (size_t i = 0; i < bytes; i++) {
        count.sum += row[i];
    }
    return 1;
}

template <typename Reading, int (*Info)(Reading&, const char*),
          int (*Decode)(Reading&, const char*, RowForm, RowSink)>
int read_hostile(const char* host_name, const char* dos_name, const uint8_t* data, size_t size)
{
    write_file(host_name, data, size);
    Reading reading;
    if (Info(reading, dos_name) && picture_info.width <= MAX_PICTURE_SIDE &&
        picture_info.height <= MAX_PICTURE_SIDE) {
        RowForm form = size > 0 && data[size - 1] & 1 ? ROWS_RGB : ROWS_INDEXES;
        row_count() = RowCount{form, 0, 0};
        if (Decode(reading, dos_name, form, checking_sink) &&
            row_count().rows != picture_info.height) {
            fail("a decoding that gave 1 without every row");
        }
    }
    check_clean();
    return 0;
}

} // namespace fuzz
