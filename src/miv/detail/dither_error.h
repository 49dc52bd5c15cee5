// The error a dithered channel carries on to its neighbours.
#pragma once

// Bits the 3:3:2 quantizing drops: five of red and green, six of blue.
constexpr int RED_GREEN_DROPPED = 31;
constexpr int BLUE_DROPPED = 63;

// The dropped part of a value (never negative); above 255 the mask grows
// with the value, so 256 carries nothing and 257 carries 1.
inline int carried_error(int value, int dropped_mask)
{
    int over = value > 255 ? value - 255 : 0;
    return value & (dropped_mask + over);
}
