// Placeholder until the real code of miv_panel.h lands; delete it then.
// It draws the panel's frame and labels and takes part in the panel cycle.
#include "panels/miv_panel.h"
#include "shell/main_loop.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {
const char* const MIV_LABELS[10] = {"",           "Move selected", "",
                                    "Select all", "Select none",   "",
                                    "",           "Delete MIVs",   "Toggle select",
                                    "Show MIVs"};
// Columns 24 to 48 and rows 4 to 22, inside the frame of columns 23 to 49. Rows 2 and 3 stay free
// above the list, and the group panel's frame starts right after, at column 50.
ListBox miv_list()
{
    ListBox list{};
    list.x = 24;
    list.y = 4;
    list.width = 25;
    list.height = 19;
    list.keys = &default_list_keys;
    list.handler = miv_panel_keys;
    list.drawer = miv_row_text;
    list.normal_colour = 0x07;
    list.current_colour = 0x70;
    list.marked_colour = 0x0F;
    list.marked_current_colour = 0x7F;
    return list;
}
} // namespace

void draw_miv_panel()
{
    show_panel_help(MIV_LABELS);
    draw_panel_frame(false, 23, 1, 27, 23);
}
// Labels and frame are drawn again on both sides of list_box: with true while this panel has the
// keys, with false once it gives them up.
int run_miv_panel()
{
    show_panel_help(MIV_LABELS);
    draw_panel_frame(true, 23, 1, 27, 23);
    int code = list_box(miv_list());
    show_panel_help(MIV_LABELS);
    draw_panel_frame(false, 23, 1, 27, 23);
    return code;
}
// add_to_group calls this after appending MIVs; here it draws nothing.
void refresh_miv_panel(bool reset) {}
void load_miv_list() {}
// A literal lives as long as the program, so the list box may hold on to the pointer.
const char* miv_row_text(int index)
{
    return "";
}
// Tab or right leads to the group panel, Shift+Tab or left to the PIC panel, the reverse of what
// those two return for this one. Other keys give 0, except ESC, F9 and F10, which are passed on.
int miv_panel_keys(int key, int* cursor, int* top, int* count)
{
    switch (key) {
    case KEY_TAB:
    case KEY_RIGHT:
        return PANEL_GROUP;
    case KEY_SHIFT_TAB:
    case KEY_LEFT:
        return PANEL_PIC;
    case KEY_ESC:
    case KEY_F9:
    case KEY_F10:
        return key;
    default:
        return 0;
    }
}
uint8_t miv_marks[400]{};
