// What the three panels share: the list state each keeps between visits,
// the place and colours of its list, and the marks its commands act on.
#pragma once
#include "textui/list_box.h"
#include <cstdint>

// A panel's list as it is kept between visits.
struct PanelList {
    int count;       // entries listed
    int cursor, top; // the entry under the cursor, the one on the first row
    uint8_t* marks;  // the panel's mark table (a Mark an entry), or nullptr
};

// Where a panel's list lies in the background window: column, row, width
// and visible rows.
struct ListPlace {
    int16_t x, y, width, height;
};

// The colours of the panels' lists: a normal colour of 07h and its defaults.
constexpr ListColours PANEL_COLOURS{0x07, 0x70, 0x0F, 0x7F};

// The panel's ListBox at `place` over its list state, at most max_marks of
// them marked, in the panel colours; the caller adds the items or the
// drawer, the keys and the handler.
ListBox panel_list_box(const PanelList& list, const ListPlace& place, int max_marks);
// The list's rows in its place.
void draw_panel_rows(const ListBox& list);

// A panel's handler takes the list's position before a command and hands
// the position and the count back after it.
void take_position(PanelList& list, const int* cursor, const int* top);
void give_position(const PanelList& list, int* cursor, int* top, int* count);

// Every entry that can be marked gets `mark`.
void set_all_marks(PanelList& list, Mark mark);
int count_marked(const PanelList& list);
// Commands on the marked entries act on the one under the cursor when none
// is marked: it gets MARK_ON, and true says so, so that the command can take
// the mark away again at its end.
bool mark_cursor_if_none(PanelList& list);
void unmark_cursor(PanelList& list, bool was_marked_here);
