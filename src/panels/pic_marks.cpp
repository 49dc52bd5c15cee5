// Marks of the PIC panel's commands: with nothing marked, the entry under the
// cursor stands in for the marked ones.
#include "panels/detail/pic_list.h"

int count_marked()
{
    int marked = 0;
    for (int i = 0; i < pic_list.count; ++i) {
        marked += pic_list.marks[i] == MARK_ON;
    }
    return marked;
}

bool mark_cursor_if_none()
{
    int cursor = pic_list.cursor;
    if (cursor >= pic_list.count || count_marked() > 0 || pic_list.marks[cursor] != MARK_OFF) {
        return false;
    }
    pic_list.marks[cursor] = MARK_ON;
    return true;
}

void unmark_cursor(bool was_marked_here)
{
    int cursor = pic_list.cursor;
    if (was_marked_here && cursor < pic_list.count && pic_list.marks[cursor] == MARK_ON) {
        pic_list.marks[cursor] = MARK_OFF;
    }
}
