// Reducing a picture to a smaller size by area averaging, its rows arriving
// in any order (as a GIF's interlaced passes bring them): every reduced row
// keeps its sums until each source row it covers has come, then it is
// handed on. The caller gives the memory, so the reduction can live in
// whatever pool the picture's reader uses.
#pragma once
#include <cstddef>
#include <cstdint>

struct AreaReduction {
    uint32_t source_width, source_height;
    uint32_t width, height; // at most the source's
    int channels;           // samples a pixel
    uint32_t* sums;         // height x width x channels
    uint32_t* received;     // per reduced row: the share of its source rows come
    uint32_t* across;       // width x channels: one source row reduced across
    uint32_t* first_column; // per source column: the reduced column it starts in
    uint32_t* first_share;  // and its share of that one; the rest goes to the next
    uint8_t* out;           // width x channels: a finished row
};

// A finished reduced row: `samples` holds width x channels values.
using ReducedRowFn = void (*)(void* context, uint32_t row, const uint8_t* samples);

size_t area_reduction_bytes(uint32_t source_width, uint32_t width, uint32_t height, int channels);
// `memory` holds area_reduction_bytes, aligned for 32-bit values.
void start_area_reduction(AreaReduction& r, void* memory, uint32_t source_width,
                          uint32_t source_height, uint32_t width, uint32_t height, int channels);
// Source row y of source_width x channels samples; every reduced row it
// completes goes to `finished`. Rows outside the source are ignored.
void reduce_row(AreaReduction& r, uint32_t y, const uint8_t* samples, ReducedRowFn finished,
                void* context);
// Hands on, from what has come, the rows some but not all of whose source
// rows came (a picture that ended early).
void finish_area_reduction(AreaReduction& r, ReducedRowFn finished, void* context);
