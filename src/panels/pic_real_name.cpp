// The names on the disk behind the PIC panel's 8.3 aliases: on the screen's
// bottom line while the cursor is on such an entry.
#include "panels/detail/pic_state.h"
#include "textui/text_screen.h"
#include <cstring>

namespace {

// The right part of the background window's bottom frame line, which its
// notice on the left leaves free: a space, the name, a space before the corner.
constexpr int STATUS_LEFT = 37, STATUS_RIGHT = 78, STATUS_ROW = 24;
constexpr int STATUS_WIDTH = STATUS_RIGHT - STATUS_LEFT + 1;
constexpr uint8_t FRAME_LINE = 0xCD, FRAME_ATTR = 0x07;

void draw_status(const std::string& text)
{
    int attr = text_attr();
    push_view();
    set_view(STATUS_LEFT, STATUS_ROW, STATUS_WIDTH, 1);
    set_text_attr(FRAME_ATTR);
    std::string line(size_t(STATUS_WIDTH) - text.size(), char(FRAME_LINE));
    line += text;
    goto_xy(0, 0);
    put_across(line.c_str());
    pop_view();
    set_text_attr(attr);
}

} // namespace

std::string fit_real_name(const char* name, size_t width)
{
    std::string text = name;
    if (text.size() <= width || width < 5) {
        return text.substr(0, width);
    }
    // The start and the end tell names apart (a camera's counter is at its end).
    size_t head = (width - 3) / 2, tail = width - 3 - head;
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}

const char* pic_real_name(int index)
{
    if (index < 0 || size_t(index) >= pic_real_names.size() || index >= pic_list.count ||
        pic_real_names[size_t(index)].empty()) {
        return nullptr;
    }
    return pic_real_names[size_t(index)].c_str();
}

void show_real_name_status()
{
    const char* real = pic_real_name(pic_list.cursor);
    draw_status(real ? " " + fit_real_name(real, STATUS_WIDTH - 2) + " " : "");
}

void clear_real_name_status()
{
    draw_status("");
}
