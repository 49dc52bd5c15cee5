// Placeholder until the real code of video_modes.h lands; delete it then.
#include "display/video_modes.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void detect_video_modes(bool verbose) {}
void apply_mode_options() {}
void fit_display_mode() {}
// The mode code is dropped and the screen size below is not updated.
void set_video_mode(uint16_t mode_code) {}
void set_grey_mode(uint16_t mode_code) {}
void set_rgb332_mode(uint16_t mode_code) {}
void load_palette(const uint8_t* table768) {}
bool choose_picture_mode(int16_t width, int16_t height, bool allow_hicolor)
{
    // This is false for every size, with or without allow_hicolor.
    return {};
}
VideoModeTable mode_table{};
bool any_hicolor{};
// Stays 0 until other code assigns it, as no function here does.
uint16_t screen_width{};
uint16_t screen_height{};
