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

// How much a picture may be larger than its box a side, in percent of its
// size, and still be shown as it is with its edges left out.
constexpr int CUT_PERCENT = 3;

// A picture in a box: its size as shown, and the part the box holds.
struct PictureFit {
    int width, height;                 // the picture as shown
    int visible_width, visible_height; // of it in the box
    int cut_left, cut_top;             // columns and rows left out before the visible part
};
// A frame whose shape is larger than the box by only a few pixels (at most
// CUT_PERCENT a side) is shown at that size, as crisp as it is, with the
// rows and columns beyond the box left out evenly at its edges (an 80 x 25
// window a few pixels short of 480 would otherwise blur every label); any
// other as picture_size says, whole.
PictureFit fit_picture_in(int frame_width, int frame_height, int box_width, int box_height);
// Scales RGBA pixels (rows of width * 4 bytes) to out_width x out_height
// RGBA pixels written at `out`, whose rows are out_stride bytes apart. Each
// output pixel is the mean of the source area it covers, weighted by how
// much of each source pixel lies in it; a whole factor repeats pixels.
void area_scale(const uint8_t* rgba, int width, int height, uint8_t* out, size_t out_stride,
                int out_width, int out_height);
