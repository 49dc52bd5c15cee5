// State the MIV panel's files share: the listed MIVs and the panel's position.
#pragma once
#include "panels/detail/panel_list.h"
#include "platform/memory.h"
#include "store/group_store.h"
#include <cstdint>

constexpr int MIV_ENTRY_SIZE = 26; // pic_name and disk_name, 13 bytes each
constexpr int MIV_DISK_OFFSET = 13;
constexpr int MIV_ROWS = 19; // the list's visible rows

// Far pointers to the 400 entries of the list block (segment 0 before the
// panel's first draw), and the list: the MIVs listed, the panel's position
// and miv_marks.
extern FarPtr miv_entries[MAX_MIVS];
extern PanelList miv_list;

// The entry's copy of the record's pic_name (zero-terminated).
const char* miv_pic_name(int index);
// Redraws the list rows only, with the panel's cursor and top.
void draw_miv_rows();
// refresh_miv_panel with the caller's view saved and put back.
void refresh_miv_keeping_view(bool reset);

// F2 and F8 on the listed MIVs, with the cursor at miv_list.cursor.
void move_selected();
void delete_mivs();
