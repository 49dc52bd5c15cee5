// The first image of a GIF as giflib decodes it: the independent reference.
#pragma once
#include "support/picture_rows.h"
#include <string>

struct GiflibImage {
    bool opened = false; // giflib found an image descriptor
    bool ok = false;     // every row decoded
    bool interlaced = false;
    int width = 0, height = 0;
    Rows rows;                       // complete rows, in file order
    std::vector<uint8_t> failed_row; // the row being decoded when giflib stopped
    std::vector<Rgb> global_table, local_table;
};

// False when giflib is not linked into the tests.
bool giflib_available();
GiflibImage giflib_decode(const std::string& host_path);
