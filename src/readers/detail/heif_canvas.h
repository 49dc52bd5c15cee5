// The canvases of a HEIF file's images that are made of others (grids of
// tiles, overlays): libheif takes their size from each item's own data,
// not from the size the file states for the picture, and holds a whole
// canvas while it decodes one, so the reader checks them first.
#pragma once
#include "readers/picture_file.h"
#include <cstdint>

// What the search for the largest canvas found.
constexpr int CANVAS_DAMAGED = 0;  // an image made of others has no canvas that can be read
constexpr int CANVAS_READ = 1;     // `pixels` holds the largest (0: none, or boxes too
                                   // damaged to tell, which libheif refuses itself)
constexpr int CANVAS_TOO_MANY = 2; // more items than a file of a camera or an editor holds
// An AV1 picture whose data is empty, or whose place the file's iloc does
// not tell as libheif reads it: refused before a decoder sees it.
constexpr int CANVAS_NO_DATA = 3;

// One of the CANVAS_ answers, with the pixels of the largest such canvas
// the file states. The file's position is left as it was.
int heif_largest_canvas(PictureFile& f, uint64_t* pixels);
