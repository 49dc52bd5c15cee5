// The seven one-byte user options and the 7-byte setup file beside the program.
#pragma once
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

void load_setup();
void save_setup();
