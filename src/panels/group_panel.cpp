// The group panel: the groups of the group path and the panel's keys.
#include "panels/group_panel.h"
#include "panels/detail/group_state.h"
#include "panels/panel_codes.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include "textui/frames.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

char group_names[MAX_GROUPS][GROUP_NAME_SIZE];
const char* group_items[MAX_GROUPS];
// No mark table: the commands here act on the one group under the cursor.
PanelList group_list{0, 0, 0, nullptr};

namespace {

constexpr int PANEL_X = 50, PANEL_Y = 1, PANEL_WIDTH = 10, PANEL_HEIGHT = 23;
// One column and one row inside the frame at 50, 1; the frame's 10 x 23 less its two edges leaves
// 8 x 21. Eight columns just hold the longest name.
constexpr ListPlace LIST{51, 2, 8, 21};

// The first three labels go with F1 to F3, the last two with Ins and Enter, as group_panel_keys
// handles them.
const char* const GROUP_LABELS[10] = {"New group", "Modify group", "Info",      "", "", "", "",
                                      "",          "Select group", "Show group"};
// No mark keys, so that Ins reaches the handler as "Select group".
const ListKeys GROUP_KEYS{KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, 0, 0};

// The group name of a found file: its name up to the first ".".
void base_name(const char* file_name, char* out)
{
    // Without a "." this is the whole length; "trees.grp" gives 5.
    size_t length = strcspn(file_name, ".");
    // Cut to 8 characters, so that the zero still fits into the caller's GROUP_NAME_SIZE bytes.
    if (length > GROUP_NAME_SIZE - 1) {
        length = GROUP_NAME_SIZE - 1;
    }
    memcpy(out, file_name, length);
    out[length] = 0;
}

ListBox panel_list()
{
    ListBox list = panel_list_box(group_list, LIST, 0);
    // The table's pointers are null until draw_group_panel has filled it, so the panel must be
    // drawn before it is run.
    list.items = group_items;
    list.keys = &GROUP_KEYS;
    list.handler = group_panel_keys;
    return list;
}

} // namespace

// Each group opened here is closed again, so a caller that wants one open must open it after the
// listing.
void list_groups()
{
    group_list.count = 0;
    char pattern[PATH_MAX_DOS + 8];
    snprintf(pattern, sizeof pattern, "%s\\*.grp", group_path);
    DosFindData found{};
    // INT 21h AH=4Eh/4Fh, normal files only
    for (int error = dos_find_first(pattern, 0, &found);
         error == DOS_OK && group_list.count < MAX_GROUPS; error = dos_find_next(&found)) {
        char name[GROUP_NAME_SIZE];
        base_name(found.name, name);
        // Only files that open as groups are listed.
        if (open_group(name)) {
            strcpy(group_names[group_list.count++], name);
            close_group();
        }
    }
}

void draw_group_panel()
{
    // The pointers stay good when the groups are listed again, because list_groups rewrites the
    // names in place.
    for (int i = 0; i < MAX_GROUPS; ++i) {
        group_items[i] = group_names[i];
    }
    group_list.cursor = 0;
    group_list.top = 0;
    show_panel_help(GROUP_LABELS);
    draw_panel_frame(false, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    list_groups();
    // The cursor starts on the first row, so the group opened is the one under it.
    if (group_list.count > 0) {
        open_group(group_names[0]);
    }
    draw_panel_rows(panel_list());
}

int run_group_panel()
{
    return run_panel(GROUP_LABELS, panel_list(), PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
}

// Answers the panel to change to, the key itself for Esc, F9 and F10, or 0 when nothing more is to
// be done.
int group_panel_keys(int key, int* cursor, int* top, int* count)
{
    take_position(group_list, cursor, top);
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
    // Handled before the cursor is checked, so that a group can be created while the list is
    // empty.
    case KEY_F1:
        new_group_command(cursor, top, count);
        return 0;
    default:
        break;
    }
    // The other commands act on the group under the cursor.
    if (group_list.count == 0 || *cursor < 0 || *cursor >= group_list.count) {
        return 0;
    }
    char name[GROUP_NAME_SIZE];
    // A copy, so that the command keeps its name even if group_names is filled anew meanwhile.
    strcpy(name, group_names[*cursor]);
    switch (key) {
    case KEY_F2:
        modify_group_command(name);
        break;
    case KEY_F3:
        show_group_info(name);
        break;
    case KEY_INS:
        select_group_command(name);
        break;
    case KEY_ENTER:
        show_group_command(name);
        break;
    default:
        break;
    }
    return 0;
}
