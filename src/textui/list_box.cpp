// The selection list: moves the highlight and the marks, passes every key on.
#include "textui/list_box.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>

// Runs a selection list: each round draws the rows, reads a key, lets act_on_key move the
// highlight or change a mark, and hands the key to the list's handler, as 0 if it was used. The
// handler also gets pointers to current, top and count, so it can move the position or change the
// length; its first nonzero answer ends the list. Marks live in the caller's array, while their
// running count is local to list_box.
const ListKeys default_list_keys{KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_INS, KEY_INS};

namespace {

// The list's working position, shared by its key actions.
struct ListPosition {
    int current, top, count, height;
};

// Exchanges foreground and background for the highlight: 0x07 becomes 0x70.
int swap_halves(int attr)
{
    return (attr & 0x0F) << 4 | (attr >> 4 & 0x0F);
}

bool is_marked(const uint8_t* marks, int index)
{
    return marks && marks[index] == MARK_ON;
}

// False on the last item, so the key stays unused and reaches the handler. With height 5 and top
// 0, moving from item 4 to 5 scrolls top to 1.
bool step_down(ListPosition& p)
{
    if (p.current >= p.count - 1) {
        return false;
    }
    ++p.current;
    if (p.current - p.top >= p.height) {
        ++p.top;
    }
    return true;
}

bool step_up(ListPosition& p)
{
    if (p.current <= 0) {
        return false;
    }
    --p.current;
    if (p.current < p.top) {
        p.top = p.current;
    }
    return true;
}

// Past the first page the key is used; otherwise the list goes to its start
// and the key is passed on.
bool page_up(ListPosition& p)
{
    // With height 10, item 25 goes to 15, which becomes the top row; item 10 still counts as the
    // first page and jumps to 0.
    if (p.current > p.height) {
        p.current -= p.height;
        p.top = p.current;
        return true;
    }
    p.current = 0;
    p.top = 0;
    return false;
}

bool page_down(ListPosition& p)
{
    // With 30 items and height 10, item 18 pages to 28 with top held at 20 or less; from item 19
    // on the highlight goes to 29 and the key is passed on.
    if (p.current < p.count - p.height - 1) {
        p.current += p.height;
        int last_top = p.count - p.height;
        p.top = p.top + p.height < last_top ? p.top + p.height : last_top;
        return true;
    }
    // The floors at 0 cover an empty list and one shorter than the window.
    p.current = p.count - 1 > 0 ? p.count - 1 : 0;
    p.top = p.count - p.height > 0 ? p.count - p.height : 0;
    return false;
}

bool current_valid(const ListPosition& p)
{
    return p.current >= 0 && p.current < p.count;
}

// The six key actions in order; a used key becomes 0 so no later action
// matches it.
int act_on_key(int key, const ListBox& list, const ListKeys& keys, ListPosition& p, int& marked)
{
    // An entry of 0 switches its action off, and also keeps a used key from matching.
    auto matches = [&key](int entry) { return entry != 0 && key == entry; };
    if (matches(keys.up) && step_up(p)) {
        key = 0;
    }
    if (matches(keys.down) && step_down(p)) {
        key = 0;
    }
    if (matches(keys.page_up) && page_up(p)) {
        key = 0;
    }
    if (matches(keys.page_down) && page_down(p)) {
        key = 0;
    }
    if (matches(keys.mark) && list.marks && current_valid(p) && marked < list.max_marks &&
        list.marks[p.current] != MARK_ON && list.marks[p.current] != MARK_NEVER) {
        list.marks[p.current] = MARK_ON;
        ++marked;
        // The default keys use Ins for both mark and unmark. Were the key kept, the unmark step
        // below would act on the next item too, or undo the mark just set on the last one.
        key = 0;
        step_down(p);
    }
    if (matches(keys.unmark) && list.marks && current_valid(p) && list.max_marks > 0 &&
        list.marks[p.current] == MARK_ON) {
        list.marks[p.current] = MARK_OFF;
        --marked;
        key = 0;
        step_down(p);
    }
    return key;
}

} // namespace

// Fills every row of the window, with blanks past the end of the list, so that old lines vanish
// when the list gets shorter. A drawer takes precedence over items, and a null text shows as
// blanks.
void draw_list(const ListBox& list)
{
    goto_xy(0, 0);
    for (int row = 0; row < list.height; ++row) {
        int index = list.top + row;
        if (index >= 0 && index < list.count) {
            bool is_current = index == list.current;
            bool is_mark = is_marked(list.marks, index);
            set_text_attr(is_current ? (is_mark ? list.marked_current_colour : list.current_colour)
                                     : (is_mark ? list.marked_colour : list.normal_colour));
            const char* text = list.drawer  ? list.drawer(index)
                               : list.items ? list.items[index]
                                            : nullptr;
            write_fmt("%-*s", list.width, text ? text : "");
        } else {
            set_text_attr(list.normal_colour);
            write_fmt("%*s", list.width, "");
        }
        // No line break follows the last row, as it would take the cursor below the window.
        if (row < list.height - 1) {
            put_text("\n\r");
        }
    }
    set_text_attr(list.normal_colour);
}

void set_list_colours(ListBox& list, const ListColours& colours)
{
    list.normal_colour = colours.normal;
    list.current_colour = colours.current;
    list.marked_colour = colours.marked;
    list.marked_current_colour = colours.marked_current;
}

// First limits top so the last page is full, then shifts it just enough to show current. With 30
// items, height 10, top 25 and current 5, top becomes 20 and then 5.
int fitting_top(int top, int current, int count, int height)
{
    top = std::min(top, std::max(0, count - height));
    if (current < top) {
        top = current;
    }
    if (current >= top + height) {
        top = current - height + 1;
    }
    return std::max(top, 0);
}

int list_box(ListBox list)
{
    set_view(list.x, list.y, list.width, list.height);
    int marked = 0;
    for (int i = 0; list.marks && i < list.count; ++i) {
        // Marks already set on entry count towards max_marks.
        marked += list.marks[i] == MARK_ON;
    }
    // The list as drawn: the colours with their defaults worked out, in order.
    ListBox shown = list;
    // A colour of -1 is derived from those settled before it, so the order matters: normal 0x07
    // gives current 0x70, marked 0x0F and marked current 0x7F.
    if (shown.normal_colour == -1) {
        shown.normal_colour = int16_t(text_attr());
    }
    if (shown.current_colour == -1) {
        shown.current_colour = int16_t(swap_halves(shown.normal_colour));
    }
    if (shown.marked_colour == -1) {
        shown.marked_colour = int16_t(shown.normal_colour | 0x08);
    }
    if (shown.marked_current_colour == -1) {
        shown.marked_current_colour =
            int16_t((shown.current_colour & 0xF0) | (shown.marked_colour & 0x0F));
    }
    const ListKeys& keys = list.keys ? *list.keys : default_list_keys;
    ListPosition p{list.current, list.top, list.count, list.height};
    for (;;) {
        // Copied afresh each round, since both the key actions and the handler may have changed p.
        shown.current = int16_t(p.current);
        shown.top = int16_t(p.top);
        shown.count = int16_t(p.count);
        draw_list(shown);
        int key = act_on_key(read_key(), list, keys, p, marked);
        int result = list.handler(key, &p.current, &p.top, &p.count);
        if (result != 0) {
            return result;
        }
    }
}
