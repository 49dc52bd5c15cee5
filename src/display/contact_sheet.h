// A group shown page by page as a contact sheet.
#pragma once
#include <cstdint>

void show_group(const uint8_t* marks);
void blit_miv8(int16_t x, int16_t y);
void blit_miv16(int16_t x, int16_t y);
int end_of_page();
// Sets a 256-colour mode with grey levels, the open group's box colour at 5
// and its text colour at 9.
void set_grey_mode(uint16_t mode_code);
