// Placeholder until the real code of pic_panel.h lands; delete it then.
#include "panels/pic_panel.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void draw_pic_panel() {}
int run_pic_panel()
{
    return {};
}
void list_pics() {}
void draw_pic_header() {}
const char* pic_row_text(int index)
{
    return "";
}
int pic_panel_keys(int key, int* cursor, int* top, int* count)
{
    return {};
}
bool choose_drive()
{
    return {};
}
