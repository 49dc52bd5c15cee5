// Mode sets (INT 10h AH=00h, VESA 4F02h), the adapter's configuration and the
// state information of INT 10h AH=1Bh.
#include "platform/detail/video_state.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <algorithm>
#include <cstring>

VideoAdapter video;

namespace {

VideoConfig config;

} // namespace

void enter_graphics(uint8_t bios_mode, uint16_t vesa_mode, uint16_t width, uint16_t height,
                    uint8_t bits, bool clear)
{
    video.graphics = true;
    video.bios_mode = bios_mode;
    video.vesa_mode = vesa_mode;
    video.width = width;
    video.height = height;
    video.bits = bits;
    video.window_pos[0] = video.window_pos[1] = 0;
    if (clear) {
        clear_video_memory(uint32_t(width) * height * (bits / 8));
    }
    load_default_dac();
}

void clear_video_memory(uint32_t bytes)
{
    std::fill_n(video.vram.begin(), std::min<size_t>(bytes, video.vram.size()), 0);
    ++video.changes;
}

void video_configure(const VideoConfig& new_config)
{
    config = new_config;
    if (config.granularity_kb != 4 && config.granularity_kb != 64) {
        config.granularity_kb = 64;
    }
    video = VideoAdapter{};
    video.granularity = config.granularity_kb * 1024;
    video.vram.assign(VIDEO_MEMORY_SIZE, 0);
    load_default_dac();
    clear_text_cells();
    write_vesa_rom_data();
    ++video.changes;
}

const VideoConfig& video_config()
{
    return config;
}

// INT 10h AH=00h. Bit 7 of AL keeps the screen, as the BIOS does.
void bios_set_mode(uint8_t mode)
{
    bool keep = mode & 0x80;
    mode &= 0x7F;
    if (mode == 0x13) {
        enter_graphics(0x13, 0, 320, 200, 8, !keep);
        return;
    }
    if (mode != 0x03) {
        return; // not offered: the BIOS leaves the mode as it was
    }
    video.graphics = false;
    video.bios_mode = 3;
    video.vesa_mode = 0;
    video.width = 80;
    video.height = 25;
    video.bits = 4;
    video.cursor_row = video.cursor_col = 0;
    video.cursor_shape = 0x0607;
    video.window_pos[0] = video.window_pos[1] = 0;
    if (!keep) {
        clear_text_cells();
    }
    load_default_dac();
}

// INT 10h AH=1Bh, BX=0
void bios_get_state(uint8_t* buffer)
{
    std::memset(buffer, 0, 64);
    bool text = !video.graphics;
    uint8_t char_height = text || video.height > 200 ? 16 : 8;
    uint16_t columns = text ? video.width : uint16_t(video.width / 8);
    uint8_t rows = text ? uint8_t(video.height) : uint8_t(video.height / char_height);
    buffer[0x04] = video.bios_mode ? video.bios_mode : uint8_t(video.vesa_mode);
    buffer[0x05] = uint8_t(columns);
    buffer[0x06] = uint8_t(columns >> 8);
    uint16_t page_bytes = text ? uint16_t(columns * rows * 2) : 0;
    buffer[0x07] = uint8_t(page_bytes);
    buffer[0x08] = uint8_t(page_bytes >> 8);
    buffer[0x0B] = video.cursor_col; // page 0
    buffer[0x0C] = video.cursor_row;
    buffer[0x1B] = uint8_t(video.cursor_shape);      // end line
    buffer[0x1C] = uint8_t(video.cursor_shape >> 8); // start line
    buffer[0x1E] = 0xD4;                             // CRT controller at 3D4h
    buffer[0x1F] = 0x03;
    buffer[0x22] = rows;
    buffer[0x23] = char_height;
    buffer[0x25] = 0x08; // VGA with colour display
    uint16_t colours = text ? 16 : (video.bits == 8 ? 256 : 0);
    buffer[0x27] = uint8_t(colours);
    buffer[0x28] = uint8_t(colours >> 8);
    buffer[0x29] = text ? 8 : 1; // pages
    buffer[0x2A] = 2;            // 400 scan lines
    // 0, the pointer to the static functionality table, stays null: nothing reads it.
}
