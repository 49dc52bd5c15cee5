// Placeholder until the real code of video.h lands; delete it then.
#include "platform/video.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Gives each function of video.h a body that does nothing: buffers passed in stay unwritten, the
// VESA calls answer 0 instead of 004Fh, and no call changes the video object.
void bios_set_mode(uint8_t mode) {}
void bios_set_cursor_shape(uint16_t cx) {}
void bios_set_cursor_pos(uint8_t row, uint8_t col) {}
void bios_get_state(uint8_t* buffer64) {}
void bios_set_dac_block(uint16_t first, uint16_t count, const uint8_t* table) {}
void bios_teletype(char c) {}
uint16_t vesa_get_info(uint8_t* buffer256)
{
    return {};
}
uint16_t vesa_get_mode_info(uint16_t mode, uint8_t* buffer256)
{
    return {};
}
uint16_t vesa_set_mode(uint16_t mode)
{
    return {};
}
uint16_t vesa_set_window(uint8_t window, uint16_t position)
{
    return {};
}
void video_configure(const VideoConfig& config) {}
const VideoConfig& video_config()
{
    // Static, so the returned reference outlives the call.
    static std::remove_cvref_t<const VideoConfig&> v{};
    return v;
}
bool text_screen_in_use()
{
    return {};
}
VideoAdapter video{};
