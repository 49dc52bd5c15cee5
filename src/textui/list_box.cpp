// The selection list: moves the highlight and the marks, passes every key on.
#include "textui/list_box.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>

const ListKeys default_list_keys{KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_INS, KEY_INS};

namespace {

constexpr uint8_t MARKED = 1;
constexpr uint8_t UNMARKABLE = 2;

// The list's working position, shared by its key actions.
struct ListPosition {
    int current, top, count, height;
};

int swap_halves(int attr)
{
    return (attr & 0x0F) << 4 | (attr >> 4 & 0x0F);
}

bool is_marked(const uint8_t* marks, int index)
{
    return marks && marks[index] == MARKED;
}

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
    if (p.current < p.count - p.height - 1) {
        p.current += p.height;
        int last_top = p.count - p.height;
        p.top = p.top + p.height < last_top ? p.top + p.height : last_top;
        return true;
    }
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
        list.marks[p.current] != MARKED && list.marks[p.current] != UNMARKABLE) {
        list.marks[p.current] = MARKED;
        ++marked;
        key = 0;
        step_down(p);
    }
    if (matches(keys.unmark) && list.marks && current_valid(p) && list.max_marks > 0 &&
        list.marks[p.current] == MARKED) {
        list.marks[p.current] = 0;
        --marked;
        key = 0;
        step_down(p);
    }
    return key;
}

} // namespace

void draw_list(int width, int height, int top, int current, int count, const char* const* items,
               const uint8_t* marks, int normal, int current_colour, int marked, int marked_current,
               ItemDrawer drawer)
{
    goto_xy(0, 0);
    for (int row = 0; row < height; ++row) {
        int index = top + row;
        if (index >= 0 && index < count) {
            bool is_current = index == current;
            bool is_mark = is_marked(marks, index);
            set_text_attr(is_current ? (is_mark ? marked_current : current_colour)
                                     : (is_mark ? marked : normal));
            const char* text = drawer ? drawer(index) : (items ? items[index] : nullptr);
            write_fmt("%-*s", width, text ? text : "");
        } else {
            set_text_attr(normal);
            write_fmt("%*s", width, "");
        }
        if (row < height - 1) {
            put_text("\n\r");
        }
    }
    set_text_attr(normal);
}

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
        marked += list.marks[i] == MARKED;
    }
    int normal = list.normal_colour != -1 ? list.normal_colour : text_attr();
    int current = list.current_colour != -1 ? list.current_colour : swap_halves(normal);
    int mark = list.marked_colour != -1 ? list.marked_colour : normal | 0x08;
    int mark_current = list.marked_current_colour != -1 ? list.marked_current_colour
                                                        : (current & 0xF0) | (mark & 0x0F);
    const ListKeys& keys = list.keys ? *list.keys : default_list_keys;
    ListPosition p{list.current, list.top, list.count, list.height};
    for (;;) {
        draw_list(list.width, list.height, p.top, p.current, p.count, list.items, list.marks,
                  normal, current, mark, mark_current, list.drawer);
        int key = act_on_key(read_key(), list, keys, p, marked);
        int result = list.handler(key, &p.current, &p.top, &p.count);
        if (result != 0) {
            return result;
        }
    }
}
