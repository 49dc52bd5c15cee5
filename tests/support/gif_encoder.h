// A small GIF writer for the tests: one image, chosen tables and code
// size, and the LZW stream shaped as a case needs (early end code, clear
// codes, a table left full, no leading clear code).
#pragma once
#include "support/picture_rows.h"
#include <cstdint>
#include <string>
#include <vector>

struct GifPicture {
    uint16_t width = 1, height = 1;
    std::vector<uint8_t> pixels; // width * height indexes (or fewer with end_after)
    int min_code_size = 8;
    std::vector<Rgb> global_table; // empty: none; else 2, 4, ... 256 entries
    std::vector<Rgb> local_table;
    bool interlaced = false;     // only the flag; rows are written in order
    bool leading_clear = true;   // start the data with a clear code
    int end_after = -1;          // write the end code after this many pixels
    bool clear_when_full = true; // false: keep the full table (no clear)
    int clear_every = 0;         // > 0: a clear code after this many codes
    std::string extensions;      // raw bytes between the tables and the image
    int sub_block = 255;         // data sub-block length
};

// The whole file, with its trailer.
std::string encode_gif(const GifPicture& gif);
// Just the LZW codes of the pixels, before packing into sub-blocks.
std::vector<int> lzw_codes(const GifPicture& gif);
// A table of n distinct colours.
std::vector<Rgb> colour_table(int n, int seed);
// The rows of width x height pixels as an interlaced GIF stores them: rows
// 0, 8, 16, ..., then 4, 12, ..., then 2, 6, ..., then the odd ones.
std::vector<uint8_t> interlaced_order(const std::vector<uint8_t>& pixels, int width, int height);
// Pixels of a picture with runs and noise, values below `colours`.
std::vector<uint8_t> test_pixels(int width, int height, int colours, int seed);
