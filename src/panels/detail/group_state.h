// State the group panel's files share: the group list and its position.
#pragma once
#include "panels/detail/panel_list.h"
#include <cstdint>

constexpr int MAX_GROUPS = 50;
constexpr int GROUP_NAME_SIZE = 9; // 8 characters and the zero

// The names of the groups found, the list's item table over them, and the
// list (without marks) with the panel's position.
extern char group_names[MAX_GROUPS][GROUP_NAME_SIZE];
extern const char* group_items[MAX_GROUPS];
extern PanelList group_list;

// The colours of the settings dialog's rows and of the information box's:
// yellow on red, the cursor's row on blue, a locked row's text brown.
constexpr ListColours SETTING_COLOURS{0x4E, 0x1E, 0x46, 0x16};

// The name of the last group file the settings dialog created (without
// ".grp"), and whether the last dialog created one, even if its header could
// then not be written (the file is gone again then).
extern char created_group_name[GROUP_NAME_SIZE];
extern bool group_file_created;

// F3: the settings and MIV count of the group at the cursor.
void show_group_info(const char* name);
// Group commands on the name under the cursor.
void new_group_command(int* cursor, int* top, int* count);
void modify_group_command(const char* name);
void select_group_command(const char* name);
void show_group_command(const char* name);
