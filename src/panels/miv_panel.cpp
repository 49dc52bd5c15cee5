// The MIV panel: the list of the open group's MIVs, its title and its keys.
#include "panels/miv_panel.h"
#include "display/contact_sheet.h"
#include "panels/detail/miv_state.h"
#include "panels/panel_codes.h"
#include "platform/para_block.h"
#include "store/group_store.h"
#include "textui/frames.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

// Shows the open group's MIVs and runs their commands, with the position and mark handling left to
// the shared PanelList functions. draw_miv_panel comes first, since it allocates the block the
// names are loaded into. From then on miv_list is the one state that loading, drawing and commands
// work on. Each ListBox is a short-lived copy made from it, and the key handler carries the
// position from the box to miv_list and back.
uint8_t miv_marks[MAX_MIVS];
FarPtr miv_entries[MAX_MIVS];
// Holds a pointer to miv_marks, so marks changed through miv_list and those changed directly in
// the table are the same bytes.
PanelList miv_list{0, 0, 0, miv_marks};

namespace {

constexpr int PANEL_X = 23, PANEL_Y = 1, PANEL_WIDTH = 27, PANEL_HEIGHT = 23;
// Starts one column inside the frame and is two columns narrower, 25 against 27.
constexpr ListPlace LIST{24, 4, 25, MIV_ROWS};
constexpr int TITLE_Y = 2, TITLE_HEIGHT = 21;
constexpr int TITLE_ATTR = 0x07, RULE_ATTR = 0x08;
constexpr uint16_t LIST_BLOCK_BYTES = MAX_MIVS * MIV_ENTRY_SIZE;

const char* const MIV_LABELS[10] = {"",           "Move selected", "",
                                    "Select all", "Select none",   "",
                                    "",           "Delete MIVs",   "Toggle select",
                                    "Show MIVs"};

uint16_t list_block = 0;

// Valid only once draw_miv_panel has filled miv_entries; the index is not checked.
char* entry_text(int index, int offset)
{
    return reinterpret_cast<char*>(far_ptr(miv_entries[index].seg, miv_entries[index].off)) +
           offset;
}

// Copies a name field into an entry, always zero-terminated.
void copy_field(char* to, const char* from, size_t size)
{
    memcpy(to, from, size);
    // The last byte is overwritten even when the field used it, so strlen and strchr on an entry
    // find an end.
    to[size - 1] = 0;
}

void draw_title()
{
    // This view reaches from row 2 to row 22 and takes in the top of the list, so clearing it also
    // wipes old rows. draw_miv_rows has to follow.
    set_view(LIST.x, TITLE_Y, LIST.width, TITLE_HEIGHT);
    set_text_attr(TITLE_ATTR);
    clear_view(' ');
    // With no group open the panel shows neither a name nor the old list.
    const char* name = group.is_open ? open_group_name : "";
    goto_xy((LIST.width - int(strlen(name))) / 2, 0);
    write_fmt("%s\n\r", name);
    set_text_attr(RULE_ATTR);
    char rule[LIST.width + 1];
    // 0xC4 is the horizontal line character of the DOS code page.
    memset(rule, 0xC4, LIST.width);
    rule[LIST.width] = 0;
    put_text(rule);
}

// Runs after a reload that may have shortened the list: with 3 MIVs left, cursor 6 becomes 2, and
// a top of 4 follows it to 2.
void keep_cursor_in_list()
{
    if (miv_list.cursor > miv_list.count - 1) {
        miv_list.cursor = miv_list.count < 2 ? 0 : miv_list.count - 1;
    }
    if (miv_list.cursor < miv_list.top) {
        miv_list.top = miv_list.cursor;
    }
}

// Enter: the marked MIVs, or the one under the cursor when none is marked.
void show_marked()
{
    // The result must reach unmark_cursor unchanged; it tells a mark lent to the cursor's MIV from
    // one the user set.
    bool marked_here = mark_cursor_if_none(miv_list);
    push_view();
    show_group(miv_marks);
    pop_view();
    unmark_cursor(miv_list, marked_here);
}

// Built anew for each use, because the box holds copies of count, cursor and top that go stale
// when miv_list changes.
ListBox panel_list()
{
    ListBox list = panel_list_box(miv_list, LIST, MAX_MIVS);
    list.handler = miv_panel_keys;
    list.drawer = miv_row_text;
    return list;
}

} // namespace

const char* miv_pic_name(int index)
{
    return entry_text(index, 0);
}

void load_miv_list()
{
    if (!list_block) {
        return;
    }
    if (!group.is_open) {
        miv_list.count = 0;
        return;
    }
    // The list as the file holds it now. Another program may have changed
    // it: when the MIVs listed before are not all in their places, the marks
    // would mark others, and go.
    bool in_place = false;
    if (read_group_list(&in_place)) {
        miv_list.count = group.listed.count;
        for (int i = 0; i < miv_list.count; ++i) {
            const MivHeader& m = group.listed.records[i];
            copy_field(entry_text(i, 0), m.pic_name, sizeof m.pic_name);
            copy_field(entry_text(i, MIV_DISK_OFFSET), m.disk_name, sizeof m.disk_name);
        }
    }
    if (!in_place) {
        memset(miv_marks, 0, sizeof miv_marks);
    }
    // Places behind the list hold no marks, so MIVs added later come unmarked.
    memset(miv_marks + miv_list.count, 0, size_t(MAX_MIVS - miv_list.count));
}

// Callers must use the row before asking for the next, since all rows share one static buffer.
const char* miv_row_text(int index)
{
    static char row[LIST.width + 1];
    const char* name = entry_text(index, 0);
    const char* dot = strchr(name, '.');
    int base_length = dot ? int(dot - name) : int(strlen(name));
    const char* extension = dot ? dot + 1 : "";
    // Base name, extension and disk name are both padded and cut, so each row is 25 characters
    // long: a 10-letter base name shows its first 8.
    snprintf(row, sizeof row, "%-8.*s %-3.3s\a%-12.12s", base_length < 8 ? base_length : 8, name,
             extension, entry_text(index, MIV_DISK_OFFSET));
    return row;
}

void draw_miv_rows()
{
    draw_panel_rows(panel_list());
}

void refresh_miv_panel(bool reset)
{
    load_miv_list();
    draw_title();
    if (reset) {
        miv_list.cursor = 0;
        miv_list.top = 0;
        memset(miv_marks, MARK_OFF, sizeof miv_marks);
    } else {
        keep_cursor_in_list();
    }
    draw_miv_rows();
}

// For commands such as delete_mivs and move_selected, which redraw from inside the key handler
// while the list box is still running.
void refresh_miv_keeping_view(bool reset)
{
    push_view();
    refresh_miv_panel(reset);
    pop_view();
}

void draw_miv_panel()
{
    if (!alloc_para_block(LIST_BLOCK_BYTES, &list_block)) {
        fatal_error("Not enough memory");
    }
    // Must precede the refresh below, which writes names through these pointers.
    for (int i = 0; i < MAX_MIVS; ++i) {
        miv_entries[i] = FarPtr{list_block, uint16_t(i * MIV_ENTRY_SIZE)};
    }
    miv_list.count = 0;
    show_panel_help(MIV_LABELS);
    draw_panel_frame(false, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    refresh_miv_panel(true);
}

int run_miv_panel()
{
    return run_panel(MIV_LABELS, panel_list(), PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
}

int miv_panel_keys(int key, int* cursor, int* top, int* count)
{
    // move_selected takes the cursor as its target and delete_mivs as its fallback choice, so
    // miv_list must hold the box's position before either runs.
    take_position(miv_list, cursor, top);
    // Without an open group (or with no MIVs) the commands have nothing to act on.
    bool usable = group.is_open && miv_list.count > 0;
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
    case KEY_ENTER:
        if (usable) {
            show_marked();
        }
        break;
    case KEY_F2:
        if (usable) {
            move_selected();
        }
        break;
    case KEY_F4:
        // Covers the listed entries only; with none it does nothing, so no check is needed.
        set_all_marks(miv_list, MARK_ON);
        break;
    case KEY_F5:
        set_all_marks(miv_list, MARK_OFF);
        break;
    case KEY_F8:
        if (usable) {
            delete_mivs();
        }
        break;
    default:
        break;
    }
    // Deleting shortens the list and can move cursor and top, so the box has to get all three
    // back.
    give_position(miv_list, cursor, top, count);
    return 0;
}
