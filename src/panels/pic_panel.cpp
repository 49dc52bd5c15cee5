// The PIC panel: its first draw, its run and its keys.
#include "panels/pic_panel.h"
#include "panels/detail/pic_state.h"
#include "panels/panel_codes.h"
#include "platform/dos.h"
#include "textui/frames.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

// Runs the PIC panel: keys from the running list become commands on the shared pic_list, and the
// return code says which panel follows. draw_pic_panel comes first, as it allocates the entries
// that list_pics fills; run_pic_panel then hands the list to run_panel with pic_panel_keys as its
// handler. start_dir_name carries the directory's name from one change to the next, so that going
// up can find the row just left.
char start_dir_name[PATH_MAX_DOS + 1];

namespace {

const char* const PIC_LABELS[10] = {
    "Add to group", "Change drive",  "Info",    "Select all", "Select none", "", "",
    "Delete PICs",  "Toggle select", "Show PIC"};

constexpr int FRAME_X = 1, FRAME_Y = 1, FRAME_WIDTH = 22, FRAME_HEIGHT = 23;
// The rows start at 5 because draw_pic_header uses rows 2 to 4 of the same 20 columns.
constexpr ListPlace LIST{2, 5, 20, PIC_ROWS};

void remember_current_dir_name()
{
    char cwd[128] = "";
    if (dos_getcwd(0, cwd) != DOS_OK) {
        return;
    }
    // "PICS\OLD" gives "OLD"; a name without a backslash is taken whole, and in a root the result
    // is empty.
    const char* last = strrchr(cwd, '\\');
    snprintf(start_dir_name, sizeof start_dir_name, "%s", last ? last + 1 : cwd);
}

// Puts the cursor on the directory just left, on the last visible row when it
// lies further down.
void find_dir_left()
{
    // Without a match the cursor stays at 0, where enter_directory has just put it.
    for (int i = 0; i < pic_list.count; ++i) {
        if (strcmp(pic_entry(i).name, start_dir_name) == 0) {
            pic_list.cursor = i;
        }
    }
    if (pic_list.cursor - pic_list.top > PIC_ROWS - 1) {
        pic_list.top = pic_list.cursor - (PIC_ROWS - 1);
    }
}

void enter_directory(const char* name)
{
    // The name passed in lies in a list entry that list_pics overwrites, yet it is still compared
    // with ".." afterwards, hence the copy.
    char dir[13];
    snprintf(dir, sizeof dir, "%s", name);
    bool changed = dos_chdir(dir) == DOS_OK;
    list_pics();
    pic_list.cursor = 0;
    pic_list.top = 0;
    if (!changed) {
        return;
    }
    // The search must come before the new name is stored: going up from "PICS\OLD" it looks for
    // "OLD", and only then does start_dir_name become "PICS".
    if (strcmp(dir, "..") == 0) {
        find_dir_left();
    }
    remember_current_dir_name();
}

void enter_or_show()
{
    // In an empty list cursor and count are both 0, so no entry is read.
    if (pic_list.cursor >= pic_list.count) {
        return;
    }
    const PicEntry& entry = pic_entry(pic_list.cursor);
    if (entry.kind == PIC_KIND_DIR) {
        enter_directory(entry.name);
    } else {
        show_pics();
    }
}

void change_drive()
{
    if (choose_drive()) {
        list_pics();
        pic_list.cursor = 0;
        pic_list.top = 0;
        // The directory left by ".." next is one of this drive's.
        remember_current_dir_name();
    }
}

ListBox panel_list()
{
    ListBox list = panel_list_box(pic_list, LIST, MAX_LISTED);
    list.handler = pic_panel_keys;
    list.drawer = pic_row_text;
    return list;
}

// The command of one key; a panel code or 0 to stay.
int run_command(int key)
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
    case KEY_ENTER:
        enter_or_show();
        break;
    case KEY_F1:
        add_to_group();
        break;
    case KEY_F2:
        change_drive();
        break;
    case KEY_F3:
        show_pic_info();
        break;
    case KEY_F4:
        set_all_marks(pic_list, MARK_ON);
        break;
    case KEY_F5:
        set_all_marks(pic_list, MARK_OFF);
        break;
    case KEY_F8:
        delete_pics();
        break;
    case KEY_ALT_F2:
        show_debug_info();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

void draw_pic_panel()
{
    if (!alloc_pic_entries()) {
        fatal_error("Not enough memory");
    }
    pic_list.cursor = 0;
    pic_list.top = 0;
    show_panel_help(PIC_LABELS);
    draw_panel_frame(false, FRAME_X, FRAME_Y, FRAME_WIDTH, FRAME_HEIGHT);
    list_pics();
    // No entry is marked yet: the first rows are drawn without marks.
    ListBox rows = panel_list();
    rows.marks = nullptr;
    draw_panel_rows(rows);
}

void draw_pic_rows()
{
    draw_panel_rows(panel_list());
}

int run_pic_panel()
{
    // list_pics only notes that entries were left out; the message waits until here, when the
    // panel has been drawn.
    tell_left_out();
    show_real_name_status();
    int code = run_panel(PIC_LABELS, panel_list(), FRAME_X, FRAME_Y, FRAME_WIDTH, FRAME_HEIGHT);
    clear_real_name_status();
    return code;
}

int pic_panel_keys(int key, int* cursor, int* top, int* count)
{
    take_position(pic_list, cursor, top);
    int code = run_command(key);
    // The command may have listed another directory, so its left-out entries are told now;
    // otherwise this returns at once.
    tell_left_out();
    show_real_name_status();
    // Commands change pic_list, not the caller's variables, so the running list gets the new
    // position and count from here.
    give_position(pic_list, cursor, top, count);
    return code;
}
