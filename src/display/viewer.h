// The full-screen GIF viewer.
#pragma once
#include <cstdint>

int show_gif(const char* path);
int gif_screen_row(uint8_t* row, uint16_t length);
