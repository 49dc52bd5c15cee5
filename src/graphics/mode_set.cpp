// Setting a graphics mode, preparing the frame buffer, and the palettes.
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "textui/dos_handlers.h"
#include "textui/messages.h"
#include "textui/text_screen.h"

uint16_t screen_width = 0;
uint16_t screen_height = 0;

namespace {

constexpr uint16_t MODE_13H = 1;

struct ModeSize {
    uint16_t mode_code, width, height;
};

constexpr ModeSize MODE_SIZES[] = {
    {MODE_13H, 320, 200}, {0x100, 640, 400},   {0x101, 640, 480},  {0x110, 640, 480},
    {0x103, 800, 600},    {0x113, 800, 600},   {0x105, 1024, 768}, {0x116, 1024, 768},
    {0x107, 1280, 1024},  {0x119, 1280, 1024},
};

void set_screen_size(uint16_t mode_code)
{
    for (const ModeSize& size : MODE_SIZES) {
        if (size.mode_code == mode_code) {
            screen_width = size.width;
            screen_height = size.height;
        }
    }
}

// The whole 320 x 200 screen lies in one window that never moves.
void prepare_mode_13h()
{
    frame_buffer.window_seg = VESA_WINDOW_SEG;
    frame_buffer.window_mask = 0xFFFF;
    frame_buffer.window_base_mask = 0xFFFF0000;
    frame_buffer.window_shift = 16;
    frame_buffer.window_base = frame_buffer.read_base = 0;
    frame_buffer.window_pos = frame_buffer.read_pos = 0;
}

void prepare_vesa_mode(uint16_t mode_code)
{
    uint8_t info[256] = {};
    vesa_get_mode_info(mode_code, info); // INT 10h AX=4F01h
    uint32_t granularity_kb = uint32_t(info[4] | info[5] << 8);
    if (granularity_kb == 0) {
        granularity_kb = 64; // an adapter that gives none: the usual window
    }
    frame_buffer.window_mask = granularity_kb * 1024 - 1;
    frame_buffer.window_base_mask = ~frame_buffer.window_mask;
    frame_buffer.window_shift = 0;
    while (frame_buffer.window_shift < 31 &&
           (frame_buffer.window_mask >> frame_buffer.window_shift & 1)) {
        ++frame_buffer.window_shift;
    }
    frame_buffer.window_seg = uint16_t(info[8] | info[9] << 8);
    // No base is 1, so the first access positions the window.
    frame_buffer.window_base = frame_buffer.read_base = NO_WINDOW;
    frame_buffer.window_pos = frame_buffer.read_pos = 0;
}

void load_dac(const uint8_t* table768)
{
    bios_set_dac_block(0, 256, table768); // INT 10h AX=1012h
}

} // namespace

void set_video_mode(uint16_t mode_code)
{
    // No text message can be shown while graphics are on.
    text_screen.text_mode_active = false;
    install_graphics_error_handler();
    if (mode_code == MODE_13H) {
        bios_set_mode(0x13);
        prepare_mode_13h();
    } else {
        if (vesa_set_mode(mode_code) >> 8 != 0) { // INT 10h AX=4F02h, screen cleared
            fatal_error("Video mode non supported\n");
        }
        prepare_vesa_mode(mode_code);
    }
    set_screen_size(mode_code);
}

// 3:3:2 colours. The low bits of green and blue come from the red and green
// fields, as the Targa writer's copy of this palette has them too.
void set_rgb332_mode(uint16_t mode_code)
{
    set_video_mode(mode_code);
    uint8_t table[768];
    for (size_t i = 0; i < 256; ++i) {
        size_t r = i >> 5, g = i >> 2 & 7, b = i & 3;
        table[i * 3] = uint8_t(8 * r + (i >> 5));
        table[i * 3 + 1] = uint8_t(8 * g + (i >> 5));
        table[i * 3 + 2] = uint8_t(16 * b + (i >> 4));
    }
    load_dac(table);
}

void load_palette(const uint8_t* table768)
{
    load_dac(table768);
}
