// A group shown page by page as a contact sheet.
#pragma once
#include <cstdint>

void show_group(const uint8_t* marks);
void blit_miv8(int16_t x, int16_t y);
void blit_miv16(int16_t x, int16_t y);
int end_of_page();
