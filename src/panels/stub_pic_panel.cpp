// Placeholder until the real code of pic_panel.h lands; delete it then.
// It draws the panel's frame and labels and takes part in the panel cycle.
#include "panels/pic_panel.h"
#include "shell/main_loop.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {
const char* const PIC_LABELS[10] = {
    "Add to group", "Change drive",  "Info",    "Select all", "Select none", "", "",
    "Delete PICs",  "Toggle select", "Show PIC"};
// Internal to this file, which keeps this function apart from the global PanelList of the same
// name in pic_listing.cpp.
ListBox pic_list()
{
    ListBox list{};
    // Columns 2 to 21 and rows 5 to 22 inside a frame of columns 1 to 22; rows 2 to 4 are left for
    // the header.
    list.x = 2;
    list.y = 5;
    list.width = 20;
    list.height = 18;
    list.keys = &default_list_keys;
    list.handler = pic_panel_keys;
    list.drawer = pic_row_text;
    list.normal_colour = 0x07;
    list.current_colour = 0x70;
    list.marked_colour = 0x0F;
    list.marked_current_colour = 0x7F;
    return list;
}
} // namespace

void draw_pic_panel()
{
    show_panel_help(PIC_LABELS);
    draw_panel_frame(false, 1, 1, 22, 23);
}
// list_box runs until pic_panel_keys returns something other than 0; the frame then goes back to
// its inactive form and the code goes to the caller.
int run_pic_panel()
{
    show_panel_help(PIC_LABELS);
    draw_panel_frame(true, 1, 1, 22, 23);
    int code = list_box(pic_list());
    show_panel_help(PIC_LABELS);
    draw_panel_frame(false, 1, 1, 22, 23);
    return code;
}
void list_pics() {}
void draw_pic_header() {}
const char* pic_row_text(int index)
{
    return "";
}
// The start of the ring: right leads to the MIV panel, left to the group panel. The position
// pointers are not written, so the list box keeps its own values.
int pic_panel_keys(int key, int* cursor, int* top, int* count)
{
    switch (key) {
    case KEY_TAB:
    case KEY_RIGHT:
        return PANEL_MIV;
    case KEY_SHIFT_TAB:
    case KEY_LEFT:
        return PANEL_GROUP;
    case KEY_ESC:
    case KEY_F9:
    case KEY_F10:
        return key;
    default:
        return 0;
    }
}
bool choose_drive()
{
    return {};
}
