// The colour maps of the 8-bit Targa files: 256 entries of blue, green, red.
#pragma once
#include <cstdint>

constexpr int TARGA_MAP_BYTES = 768;

// Grey levels at full 8-bit scale, with the group's box colour at 5 and its
// text colour at 9, as the grey palette on screen has them.
void build_grey_map(uint8_t* map);
// The 3:3:2 palette on screen, times 4.
void build_rgb332_map(uint8_t* map);
