// Packing levels into 3:3:2 bytes and 5:5:5 words, and taking words apart.
#pragma once
#include <cstdint>

uint16_t pack_rgb332(uint16_t r, uint16_t g, uint16_t b);
uint16_t pack_rgb555(uint16_t r, uint16_t g, uint16_t b);
uint16_t pack_rgb555_from6(uint16_t r, uint16_t g, uint16_t b);
uint16_t red_of_rgb555(uint16_t w);
uint16_t green_of_rgb555(uint16_t w);
uint16_t blue_of_rgb555(uint16_t w);
