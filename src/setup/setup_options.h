// The seven one-byte user options, the 7-byte setup file beside the program
// and what the mode options change at once.
#pragma once
#include "platform/dos.h"
#include <cstdint>

struct SetupOptions {
    uint8_t use_800x600;
    uint8_t use_1024x768;
    uint8_t use_1280x1024;
    uint8_t keep_aspect; // 0 No, 1 Yes, 2 Ask
    uint8_t show_pic_name;
    uint8_t show_pic_size;
    uint8_t show_disk_name;
};
static_assert(sizeof(SetupOptions) == 7);

extern SetupOptions setup;
// The program's directory, which holds the setup file (start-up sets it).
extern char program_dir[PATH_MAX_DOS + 1];

// Loading applies the options: they narrow the usable modes.
void load_setup();
void save_setup();
// The mode options narrow the modes the adapter offers to the usable ones;
// the open group's display mode is fitted to them.
void apply_mode_options();
