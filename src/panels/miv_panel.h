// The MIV panel: the MIVs of the open group.
#pragma once
#include "store/group_store.h"
#include <cstdint>

// One mark a MIV of the open group, in file order.
extern uint8_t miv_marks[MAX_MIVS];

void draw_miv_panel();
int run_miv_panel();
void refresh_miv_panel(bool reset);
void load_miv_list();
const char* miv_row_text(int index);
int miv_panel_keys(int key, int* cursor, int* top, int* count);
