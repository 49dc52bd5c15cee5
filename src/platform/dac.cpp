// The 256 colour registers, 6 bits a component.
#include "platform/detail/video_state.h"
#include "platform/video.h"

namespace {

// The sixteen text colours in their 6-bit form.
constexpr uint8_t TEXT_COLOURS[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

} // namespace

// What the adapter holds after a mode set: the text colours, a grey ramp and a
// 6 x 6 x 6 colour cube; the last eight entries stay black.
void load_default_dac()
{
    for (int i = 0; i < 256; ++i) {
        uint8_t* entry = video.dac[i];
        if (i < 16) {
            for (int k = 0; k < 3; ++k) {
                entry[k] = TEXT_COLOURS[i][k];
            }
        } else if (i < 32) {
            entry[0] = entry[1] = entry[2] = uint8_t((i - 16) * 63 / 15);
        } else if (i < 32 + 216) {
            int cube = i - 32;
            entry[0] = uint8_t(cube / 36 * 63 / 5);
            entry[1] = uint8_t(cube / 6 % 6 * 63 / 5);
            entry[2] = uint8_t(cube % 6 * 63 / 5);
        } else {
            entry[0] = entry[1] = entry[2] = 0;
        }
    }
    ++video.changes;
}

// INT 10h AX=1012h: the components keep their low six bits, as the DAC does.
void bios_set_dac_block(uint16_t first, uint16_t count, const uint8_t* table)
{
    for (uint32_t i = 0; i < count && first + i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            video.dac[first + i][k] = table[i * 3 + k] & 63;
        }
    }
    ++video.changes;
}
