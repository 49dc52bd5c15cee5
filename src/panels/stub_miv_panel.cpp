// Placeholder until the real code of miv_panel.h lands; delete it then.
#include "panels/miv_panel.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void draw_miv_panel() {}
int run_miv_panel()
{
    return {};
}
void refresh_miv_panel(bool reset) {}
void load_miv_list() {}
const char* miv_row_text(int index)
{
    return "";
}
int miv_panel_keys(int key, int* cursor, int* top, int* count)
{
    return {};
}
uint8_t miv_marks[400]{};
