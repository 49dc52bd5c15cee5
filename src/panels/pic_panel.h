// The PIC panel: directories and pictures of the current directory.
#pragma once
#include <cstdint>

void draw_pic_panel();
int run_pic_panel();
void list_pics();
void draw_pic_header();
const char* pic_row_text(int index);
int pic_panel_keys(int key, int* cursor, int* top, int* count);
bool choose_drive();
