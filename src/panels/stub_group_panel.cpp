// Placeholder until the real code of group_panel.h lands; delete it then.
#include "panels/group_panel.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void draw_group_panel() {}
int run_group_panel()
{
    return {};
}
void list_groups() {}
bool group_settings(bool modify)
{
    return {};
}
const char* group_row_text(int row)
{
    return "";
}
int group_row_keys(int key, int* cursor, int* top, int* count)
{
    return {};
}
int group_panel_keys(int key, int* cursor, int* top, int* count)
{
    return {};
}
GroupHeader edited_header{};
