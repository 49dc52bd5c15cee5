// Adapter internals shared by the video service files.
#pragma once
#include <cstdint>

constexpr uint8_t TEXT_BLANK_ATTR = 0x07;

// Fills the 80 x 25 cells with spaces of attribute 07h.
void clear_text_cells();
// Loads the power-on colour registers.
void load_default_dac();
// Zeroes the first `bytes` of video memory.
void clear_video_memory(uint32_t bytes);
// Enters a graphics mode: geometry, windows at 0, default colours, the
// screen cleared unless `clear` is false.
void enter_graphics(uint8_t bios_mode, uint16_t vesa_mode, uint16_t width, uint16_t height,
                    uint8_t bits, bool clear);
// Writes the controller's product text and mode list at ROM_DATA_SEG.
void write_vesa_rom_data();
