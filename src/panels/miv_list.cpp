// The MIV panel: the list of the open group's MIVs, its title and its keys.
#include "display/contact_sheet.h"
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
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

// Keeps the names of the open group's MIVs in one memory block, draws them as a list and turns
// keys into commands or the code of the next panel. draw_miv_panel has to run first: it allocates
// the block and fills miv_entries, through which entry_text reads and writes. A refresh then runs
// from load_miv_list through the title to the rows. Count, cursor, top and marks are globals that
// drawing, commands and the key handler share.
uint8_t miv_marks[MAX_MIVS];
// Entry i points at offset i * MIV_ENTRY_SIZE inside list_block.
FarPtr miv_entries[MAX_MIVS];
// At most MAX_MIVS, so it can be lower than the miv_count in the group header.
int miv_listed;
int miv_cursor, miv_top;

namespace {

// The frame covers columns 23 to 49 and the list columns 24 to 48, which leaves one frame column
// on each side.
constexpr int PANEL_X = 23, PANEL_Y = 1, PANEL_WIDTH = 27, PANEL_HEIGHT = 23;
constexpr int LIST_X = 24, LIST_Y = 4, LIST_WIDTH = 25, LIST_HEIGHT = MIV_ROWS;
constexpr int TITLE_Y = 2, TITLE_HEIGHT = 21;
constexpr int NORMAL = 0x07, CURSOR = 0x70, MARKED = 0x0F, MARKED_CURSOR = 0x7F;
constexpr int RULE_ATTR = 0x08;
// The product has to fit 16 bits, as do the entry offsets made from it in draw_miv_panel.
constexpr uint16_t LIST_BLOCK_BYTES = MAX_MIVS * MIV_ENTRY_SIZE;

// Slot k belongs to function key k + 1: slot 1 is F2, which calls move_selected, and slot 7 is F8,
// which calls delete_mivs.
const char* const MIV_LABELS[10] = {"",           "Move selected", "",
                                    "Select all", "Select none",   "",
                                    "",           "Delete MIVs",   "Toggle select",
                                    "Show MIVs"};

// Zero until draw_miv_panel has allocated the block; load_miv_list returns early on that value.
uint16_t list_block = 0;

// Offset 0 holds the pic_name and MIV_DISK_OFFSET the disk_name. The index is not checked, so
// callers keep it within the table.
char* entry_text(int index, int offset)
{
    return reinterpret_cast<char*>(far_ptr(miv_entries[index].seg, miv_entries[index].off)) +
           offset;
}

// Copies a name field into an entry, always zero-terminated.
void copy_field(char* to, const char* from, size_t size)
{
    memcpy(to, from, size);
    // A field filled to its last byte loses that byte to the terminator.
    to[size - 1] = 0;
}

// Clears 21 rows from row 2 down, and so the start of the list at row 4 too: the rows must be
// drawn after the title.
void draw_title()
{
    set_view(LIST_X, TITLE_Y, LIST_WIDTH, TITLE_HEIGHT);
    set_text_attr(NORMAL);
    clear_view(' ');
    // With no group open the panel shows neither a name nor the old list.
    const char* name = group.is_open ? open_group_name : "";
    // Centres the name: 8 letters in 25 columns start at column 8.
    goto_xy((LIST_WIDTH - int(strlen(name))) / 2, 0);
    write_fmt("%s\n\r", name);
    set_text_attr(RULE_ATTR);
    char rule[LIST_WIDTH + 1];
    memset(rule, 0xC4, LIST_WIDTH);
    rule[LIST_WIDTH] = 0;
    put_text(rule);
}

// With 5 MIVs listed, cursor 9 and top 7 both become 4. An empty list gives cursor 0, not -1.
void keep_cursor_in_list()
{
    if (miv_cursor > miv_listed - 1) {
        miv_cursor = miv_listed < 2 ? 0 : miv_listed - 1;
    }
    if (miv_cursor < miv_top) {
        miv_top = miv_cursor;
    }
}

bool any_marked()
{
    for (int i = 0; i < miv_listed; ++i) {
        if (miv_marks[i] == 1) {
            return true;
        }
    }
    return false;
}

void set_all_marks(uint8_t mark)
{
    for (int i = 0; i < miv_listed; ++i) {
        miv_marks[i] = mark;
    }
}

// Enter: the marked MIVs, or the one under the cursor when none is marked.
void show_marked()
{
    // Remembers whether the mark is a temporary one, so that marks set by the user survive the
    // command. The cursor must be on a listed MIV, which the key handler checks first.
    bool marked_here = !any_marked();
    if (marked_here) {
        miv_marks[miv_cursor] = 1;
    }
    push_view();
    show_group(miv_marks);
    pop_view();
    if (marked_here) {
        miv_marks[miv_cursor] = 0;
    }
}

// Position and count are copied into the box, but marks points at the shared table, so a changed
// mark needs no copying back.
ListBox panel_list()
{
    ListBox list{};
    list.x = LIST_X;
    list.y = LIST_Y;
    list.width = LIST_WIDTH;
    list.height = LIST_HEIGHT;
    list.count = int16_t(miv_listed);
    list.max_marks = MAX_MIVS;
    list.current = int16_t(miv_cursor);
    list.top = int16_t(miv_top);
    list.marks = miv_marks;
    list.keys = &default_list_keys;
    list.handler = miv_panel_keys;
    list.drawer = miv_row_text;
    list.normal_colour = NORMAL;
    list.current_colour = CURSOR;
    list.marked_colour = MARKED;
    list.marked_current_colour = MARKED_CURSOR;
    return list;
}

} // namespace

// The pointer leads into the list block, so the next load_miv_list overwrites the text behind it.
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
        miv_listed = 0;
        return;
    }
    int count = group.header.miv_count > MAX_MIVS ? MAX_MIVS : group.header.miv_count;
    for (int i = 0; i < count; ++i) {
        // An unreadable header becomes an entry with empty names instead of being skipped, so list
        // index and record number stay equal.
        if (!get_miv_header(i)) {
            current_header = MivHeader{};
        }
        copy_field(entry_text(i, 0), current_header.pic_name, sizeof current_header.pic_name);
        copy_field(entry_text(i, MIV_DISK_OFFSET), current_header.disk_name,
                   sizeof current_header.disk_name);
    }
    miv_listed = count;
    // Places behind the list hold no marks, so MIVs added later come unmarked.
    memset(miv_marks + count, 0, size_t(MAX_MIVS - count));
}

// The text lies in a static buffer that the next call overwrites. The fields add up to 8 + 1 + 3 +
// 1 + 12 = 25 characters, exactly LIST_WIDTH.
const char* miv_row_text(int index)
{
    static char row[LIST_WIDTH + 1];
    const char* name = entry_text(index, 0);
    const char* dot = strchr(name, '.');
    // "CAT.GIF" gives base length 3 and extension "GIF"; without a dot the whole name is the base
    // and the extension column stays blank.
    int base_length = dot ? int(dot - name) : int(strlen(name));
    const char* extension = dot ? dot + 1 : "";
    snprintf(row, sizeof row, "%-8.*s %-3.3s\a%-12.12s", base_length < 8 ? base_length : 8, name,
             extension, entry_text(index, MIV_DISK_OFFSET));
    return row;
}

void draw_miv_rows()
{
    set_view(LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT);
    draw_list(LIST_WIDTH, LIST_HEIGHT, miv_top, miv_cursor, miv_listed, nullptr, miv_marks, NORMAL,
              CURSOR, MARKED, MARKED_CURSOR, miv_row_text);
}

// Loading comes first because the title, the cursor limits and the rows depend on the new state.
// With reset the position and marks are dropped; without it they stay, apart from a cursor past
// the end.
void refresh_miv_panel(bool reset)
{
    load_miv_list();
    draw_title();
    if (reset) {
        miv_cursor = 0;
        miv_top = 0;
        memset(miv_marks, 0, sizeof miv_marks);
    } else {
        keep_cursor_in_list();
    }
    draw_miv_rows();
}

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
    for (int i = 0; i < MAX_MIVS; ++i) {
        miv_entries[i] = FarPtr{list_block, uint16_t(i * MIV_ENTRY_SIZE)};
    }
    // Nothing is loaded yet; the refresh at the end sets the real count.
    miv_listed = 0;
    show_panel_help(MIV_LABELS);
    draw_panel_frame(false, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    refresh_miv_panel(true);
}

int run_miv_panel()
{
    return run_panel(MIV_LABELS, panel_list(), PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
}

// Returns a panel code or the key itself for keys that leave the panel, and 0 for the rest. Only
// the 0 path writes the position back through the pointers.
int miv_panel_keys(int key, int* cursor, int* top, int* count)
{
    // Stored before the switch, so that commands see the current cursor and the panel still has
    // its position after Tab or an arrow key leaves it.
    miv_cursor = *cursor;
    miv_top = *top;
    // Without an open group (or with no MIVs) the commands have nothing to act on.
    bool usable = group.is_open && miv_listed > 0;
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
        // Needs no check for a usable list: with nothing listed the loop does not run.
        set_all_marks(1);
        break;
    case KEY_F5:
        set_all_marks(0);
        break;
    case KEY_F8:
        if (usable) {
            delete_mivs();
        }
        break;
    default:
        break;
    }
    *cursor = miv_cursor;
    *top = miv_top;
    *count = miv_listed;
    return 0;
}
