// A decoded picture as the tests compare it: palette rows and 8-bit colours.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using Rgb = std::array<uint8_t, 3>;
using Rows = std::vector<std::vector<uint8_t>>;
