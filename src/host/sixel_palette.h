// HiColor frames for the sixel encoder: 5:5:5 words turned into palette
// indexes and a palette of at most 256 colours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Fills `indexes` (one per pixel of width x height; words missing from a
// short buffer read as black) and `palette` (6-bit levels, as the DAC's).
// A frame of at most 256 colours keeps them exactly; a frame of more gets
// 256 by median cut over its distinct colours, not over its pixels, so a
// large plain background does not take the palette from small pictures.
void index_hicolor(const uint8_t* words, size_t length, int width, int height,
                   std::vector<uint8_t>& indexes, uint8_t palette[256][3]);
