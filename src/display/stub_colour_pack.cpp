// Placeholder until the real code of colour_pack.h lands; delete it then.
#include "display/colour_pack.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

uint16_t pack_rgb332(uint16_t r, uint16_t g, uint16_t b)
{
    return {};
}
uint16_t pack_rgb555(uint16_t r, uint16_t g, uint16_t b)
{
    return {};
}
uint16_t pack_rgb555_from6(uint16_t r, uint16_t g, uint16_t b)
{
    return {};
}
uint16_t red_of_rgb555(uint16_t w)
{
    return {};
}
uint16_t green_of_rgb555(uint16_t w)
{
    return {};
}
uint16_t blue_of_rgb555(uint16_t w)
{
    return {};
}
