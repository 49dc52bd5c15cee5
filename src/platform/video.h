// The virtual VGA + VESA 2.0 adapter: text mode 3 (cells at B800h), mode 13h,
// nine VESA modes, 4 MiB of video memory seen through the A000h window
// (window A for writes, window B for reads), and a 256-entry DAC.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t VIDEO_MEMORY_SIZE = 4u * 1024 * 1024;
constexpr uint16_t VESA_MODES[9] = {0x100, 0x101, 0x103, 0x105, 0x107, 0x110, 0x113, 0x116, 0x119};

// ---- INT 10h ----
void bios_set_mode(uint8_t mode);                   // AH=00h: 03h text, 13h 320x200
void bios_set_cursor_shape(uint16_t cx);            // AH=01h (CX=2000h hides it)
void bios_set_cursor_pos(uint8_t row, uint8_t col); // AH=02h, page 0
void bios_get_state(uint8_t* buffer64);             // AH=1Bh, BX=0: 64-byte state
void bios_set_dac_block(uint16_t first, uint16_t count, const uint8_t* table); // AX=1012h
void bios_teletype(char c); // AH=0Eh: console output in text mode

// ---- VESA (INT 10h AH=4Fh); each returns AX ----
uint16_t vesa_get_info(uint8_t* buffer256);                     // 4F00h
uint16_t vesa_get_mode_info(uint16_t mode, uint8_t* buffer256); // 4F01h
uint16_t vesa_set_mode(uint16_t mode);                          // 4F02h
uint16_t vesa_set_window(uint8_t window, uint16_t position);    // 4F05h, BH=0

// The adapter's state: read by the hosts (to show it) and by tests.
struct VideoAdapter {
    bool graphics = false;  // a graphics mode is set
    uint8_t bios_mode = 3;  // 03h or 13h; 0 while a VESA mode is set
    uint16_t vesa_mode = 0; // the VESA mode number, 0 otherwise
    uint16_t width = 80;    // pixels in graphics, columns in text
    uint16_t height = 25;   // pixels in graphics, rows in text
    uint8_t bits = 4;       // bits per pixel (8 or 16 in graphics)
    uint32_t granularity = 65536;
    uint16_t window_pos[2] = {0, 0}; // A (write) and B (read), in granules
    uint32_t window_moves = 0;       // 4F05h calls, for tests
    uint8_t dac[256][3] = {};        // 6-bit red, green, blue
    uint16_t cursor_shape = 0x0607;
    uint8_t cursor_row = 0, cursor_col = 0;
    std::vector<uint8_t> vram; // VIDEO_MEMORY_SIZE bytes
    uint32_t changes = 0;      // bumped by every change a host must show
};
extern VideoAdapter video;

// What the adapter offers; tests may offer less.
struct VideoConfig {
    bool vesa_present = true;
    std::vector<uint16_t> modes{0x100, 0x101, 0x103, 0x105, 0x107, 0x110, 0x113, 0x116, 0x119};
    std::vector<uint16_t> refused; // listed, but 4F02h fails for them
    uint32_t granularity_kb = 64;  // 64 or 4
};
void video_configure(const VideoConfig& config);
const VideoConfig& video_config();

// Whether the text screen holds anything but blanks (the full-screen session
// is wanted only then, or while a graphics mode is set).
bool text_screen_in_use();
