// Drawing the stored rows of a picture so that it stands upright at the
// screen's top-left corner, whatever way it was stored.
#pragma once
#include <cstdint>

// Stored row y (width pixels) of a width x height picture; pixels that land
// outside the screen are dropped.
void draw_upright_row8(const uint8_t* row, uint32_t y, uint32_t width, uint32_t height,
                       uint8_t orientation);
void draw_upright_row16(const uint16_t* row, uint32_t y, uint32_t width, uint32_t height,
                        uint8_t orientation);
