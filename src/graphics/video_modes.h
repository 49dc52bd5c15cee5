// The mode table, detection, mode setting and mode choice.
#pragma once
#include <cstdint>

struct VideoMode {
    uint16_t mode_code; // VESA mode number, or 1 for BIOS mode 13h
    uint16_t width, height;
    uint8_t bits;
    const char* display_name;
    const char* listing; // the "-v" line, or nullptr
    bool detected;
    bool usable;
    int gate; // index of the SetupOptions byte that must be on, NO_GATE for none
};

// Indexes of the three mode options in SetupOptions.
constexpr int NO_GATE = -1;
constexpr int GATE_800X600 = 0;
constexpr int GATE_1024X768 = 1;
constexpr int GATE_1280X1024 = 2;

constexpr int MODES_256 = 6;
constexpr int MODES_HICOLOR = 4;

struct VideoModeTable {
    VideoMode modes_256[MODES_256];
    VideoMode modes_hicolor[MODES_HICOLOR];
};
extern VideoModeTable mode_table;
extern bool any_hicolor;
extern uint16_t screen_width;
extern uint16_t screen_height;

void detect_video_modes(bool verbose);
void set_video_mode(uint16_t mode_code);
void set_rgb332_mode(uint16_t mode_code);
void load_palette(const uint8_t* table768);
bool choose_picture_mode(int16_t width, int16_t height, bool allow_hicolor);
