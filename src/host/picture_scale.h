// The frame at the size the terminal shows it in pixels: by a whole factor
// where the window has room, so the one-pixel label font stays as it is,
// else reduced by an area filter, where every frame pixel adds its share to
// the pixels it covers (dropping rows and columns garbles the labels).
#pragma once
#include <cstddef>
#include <cstdint>

// The picture size for a frame in a box of box_width x box_height pixels,
// with the mode's shape (320 x 200 and 640 x 400 are shown 4:3): the largest
// whole multiple of that shape that fits, else as large as fits.
void picture_size(int frame_width, int frame_height, int box_width, int box_height, int* width,
                  int* height);
// Scales RGBA pixels (rows of width * 4 bytes) to out_width x out_height
// RGBA pixels written at `out`, whose rows are out_stride bytes apart. Each
// output pixel is the mean of the source area it covers, weighted by how
// much of each source pixel lies in it; a whole factor repeats pixels.
void area_scale(const uint8_t* rgba, int width, int height, uint8_t* out, size_t out_stride,
                int out_width, int out_height);
