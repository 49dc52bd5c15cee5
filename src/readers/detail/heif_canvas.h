// The canvases of a HEIF file's images that are made of others (grids of
// tiles, overlays): libheif takes their size from each item's own data,
// not from the size the file states for the picture, and holds a whole
// canvas while it decodes one, so the reader checks them first.
#pragma once
#include "readers/picture_file.h"
#include <cstdint>

// 1 with the pixels of the largest such canvas the file states (0 when it
// has none, or when its boxes are too damaged to tell: libheif refuses
// those itself); 0 when an image made of others has no canvas that can be
// read. The file's position is left as it was.
int heif_largest_canvas(PictureFile& f, uint64_t* pixels);
