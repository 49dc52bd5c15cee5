// Placeholder until the real code of group_panel.h lands; delete it then.
// It draws the panel's frame and labels and takes part in the panel cycle.
#include "panels/group_panel.h"
#include "shell/main_loop.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {
// Ten labels, one for each function key; empty strings fill the places without a command.
const char* const GROUP_LABELS[10] = {"New group", "Modify group", "Info",      "", "", "", "",
                                      "",          "Select group", "Show group"};
const ListKeys GROUP_KEYS{KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, 0, 0};
// The list covers columns 51 to 58 and rows 2 to 22, one cell inside the frame drawn at 50, 1 with
// size 10 by 23. Change both together.
ListBox group_list()
{
    ListBox list{};
    list.x = 51;
    list.y = 2;
    list.width = 8;
    list.height = 21;
    list.keys = &GROUP_KEYS;
    list.handler = group_panel_keys;
    // Text attributes: light grey on black, reversed for the current row, and bright white for
    // marked rows on either background.
    list.normal_colour = 0x07;
    list.current_colour = 0x70;
    list.marked_colour = 0x0F;
    list.marked_current_colour = 0x7F;
    return list;
}
} // namespace

void draw_group_panel()
{
    show_panel_help(GROUP_LABELS);
    draw_panel_frame(false, 50, 1, 10, 23);
}
// The frame is drawn with true while the list runs and with false again before the next panel
// takes over; the code from list_box tells the caller where to go.
int run_group_panel()
{
    show_panel_help(GROUP_LABELS);
    draw_panel_frame(true, 50, 1, 10, 23);
    int code = list_box(group_list());
    show_panel_help(GROUP_LABELS);
    draw_panel_frame(false, 50, 1, 10, 23);
    return code;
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
// Right goes on to the PIC panel and left back to the MIV panel, which closes the ring PIC, MIV,
// group. A 0 stays in the list; cursor, top and count are left alone.
int group_panel_keys(int key, int* cursor, int* top, int* count)
{
    switch (key) {
    case KEY_TAB:
    case KEY_RIGHT:
        return PANEL_PIC;
    case KEY_SHIFT_TAB:
    case KEY_LEFT:
        return PANEL_MIV;
    case KEY_ESC:
    case KEY_F9:
    case KEY_F10:
        return key;
    default:
        return 0;
    }
}
GroupHeader edited_header{};
