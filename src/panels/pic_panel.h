// The PIC panel: directories and pictures of the current directory.
#pragma once
#include "platform/dos.h"
#include <cstdint>

// The name of the current directory (its last part), as it was entered:
// after "..", the cursor goes to it.
extern char start_dir_name[PATH_MAX_DOS + 1];

void draw_pic_panel();
int run_pic_panel();
void list_pics();
void draw_pic_header();
const char* pic_row_text(int index);
int pic_panel_keys(int key, int* cursor, int* top, int* count);
bool choose_drive();
