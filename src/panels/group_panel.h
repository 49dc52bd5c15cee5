// The group panel and the group settings dialog.
#pragma once
#include "store/group_store.h"

extern GroupHeader edited_header;

void draw_group_panel();
int run_group_panel();
void list_groups();
bool group_settings(bool modify);
const char* group_row_text(int row);
int group_row_keys(int key, int* cursor, int* top, int* count);
int group_panel_keys(int key, int* cursor, int* top, int* count);
