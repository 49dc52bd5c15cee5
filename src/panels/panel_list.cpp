// The list state the three panels share: their ListBox, the position their
// handlers keep, and the marks of their commands (with nothing marked, the
// entry under the cursor stands in for the marked ones).
#include "panels/detail/panel_list.h"
#include "textui/text_screen.h"

// Links a panel's lasting PanelList to the ListBox that shows it. The box gets copies of count,
// cursor and top but shares the marks array, so a key handler calls take_position before its
// commands and give_position after them, while marks need no transfer. mark_cursor_if_none and
// unmark_cursor form a pair around a command.
ListBox panel_list_box(const PanelList& list, const ListPlace& place, int max_marks)
{
    ListBox box{};
    box.x = place.x;
    box.y = place.y;
    box.width = place.width;
    box.height = place.height;
    box.count = int16_t(list.count);
    box.max_marks = int16_t(max_marks);
    box.current = int16_t(list.cursor);
    box.top = int16_t(list.top);
    box.marks = list.marks;
    box.keys = &default_list_keys;
    set_list_colours(box, PANEL_COLOURS);
    return box;
}

// Leaves the list's view set; a caller that needs the earlier one saves it first.
void draw_panel_rows(const ListBox& list)
{
    set_view(list.x, list.y, list.width, list.height);
    draw_list(list);
}

void take_position(PanelList& list, const int* cursor, const int* top)
{
    list.cursor = *cursor;
    list.top = *top;
}

void give_position(const PanelList& list, int* cursor, int* top, int* count)
{
    *cursor = list.cursor;
    *top = list.top;
    *count = list.count;
}

// Entries holding MARK_NEVER keep that value, and places behind the count are not touched.
void set_all_marks(PanelList& list, Mark mark)
{
    for (int i = 0; i < list.count; ++i) {
        if (list.marks[i] != MARK_NEVER) {
            list.marks[i] = mark;
        }
    }
}

int count_marked(const PanelList& list)
{
    int marked = 0;
    for (int i = 0; i < list.count; ++i) {
        // The comparison adds 1 or 0, so MARK_NEVER does not count as marked.
        marked += list.marks[i] == MARK_ON;
    }
    return marked;
}

bool mark_cursor_if_none(PanelList& list)
{
    int cursor = list.cursor;
    // The range test comes first: in an empty list cursor 0 already fails it, and no mark is read.
    if (cursor >= list.count || count_marked(list) > 0 || list.marks[cursor] != MARK_OFF) {
        return false;
    }
    list.marks[cursor] = MARK_ON;
    return true;
}

void unmark_cursor(PanelList& list, bool was_marked_here)
{
    int cursor = list.cursor;
    // Checked again because the command in between may have shortened the list or moved the
    // cursor.
    if (was_marked_here && cursor < list.count && list.marks[cursor] == MARK_ON) {
        list.marks[cursor] = MARK_OFF;
    }
}
