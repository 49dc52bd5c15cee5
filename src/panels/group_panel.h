// The group panel and the group settings dialog.
#pragma once
#include "store/group_store.h"

extern GroupHeader edited_header;
// The settings dialog's mark table: a row marked MARK_ON cannot be changed.
constexpr int LOCKED_ROWS_SIZE = 15;
extern uint8_t locked_rows[LOCKED_ROWS_SIZE];

void draw_group_panel();
int run_group_panel();
void list_groups();
bool group_settings(bool modify);
const char* group_row_text(int row);
int group_row_keys(int key, int* cursor, int* top, int* count);
int group_panel_keys(int key, int* cursor, int* top, int* count);
