// The frames of the panels and of the help box, and the help box's labels.
#include "textui/frames.h"
#include "textui/list_box.h"
#include "textui/text_screen.h"
#include <cstring>

namespace {

// Draws box frames from line characters and fills the help box with key labels, using the text
// screen's view and attribute. run_panel ties this together around a list: labels and lit frame
// first, labels again and unlit frame after. draw_panel_frame works between push_view and
// pop_view, while show_panel_help leaves its own view set.
constexpr int ATTR_ACTIVE = 0x07;
constexpr int ATTR_INACTIVE = 0x08;

// Writes width + 1 bytes: width 4 gives left, two middles, right and the terminator.
void frame_row(char left, char middle, char right, int width, char* out)
{
    out[0] = left;
    memset(out + 1, middle, size_t(width - 2));
    out[width - 1] = right;
    out[width] = 0;
}

} // namespace

void show_panel_help(const char* const labels[10])
{
    set_view(65, 2, 13, 21);
    set_text_attr(ATTR_ACTIVE);
    for (int i = 0; i < 8; ++i) {
        // Padding to 13 columns wipes what a longer earlier label left behind.
        write_fmt("%-*s\n\r", 13, labels[i]);
    }
    put_text("\n\n");
    write_fmt("%-*s\n\r", 13, labels[8]);
    write_fmt("%-*s\n\r", 13, labels[9]);
    set_text_attr(ATTR_INACTIVE);
}

void draw_panel_frame(bool active, int x, int y, int width, int height)
{
    // Below 2, the subtractions for the inner lengths would wrap to huge memset sizes.
    if (width < 2 || height < 2 || width > 80) {
        return;
    }
    push_view();
    set_view(x, y, width, height);
    char top_left = '\xDA', horizontal = '\xC4', top_right = '\xBF', vertical = '\xB3',
         bottom_left = '\xC0', bottom_right = '\xD9';
    set_text_attr(ATTR_INACTIVE);
    if (active) {
        top_left = '\xC9', horizontal = '\xCD', top_right = '\xBB', vertical = '\xBA',
        bottom_left = '\xC8', bottom_right = '\xBC';
        set_text_attr(ATTR_ACTIVE);
    }
    char row[82];
    frame_row(top_left, horizontal, top_right, width, row);
    goto_xy(0, 0);
    put_across(row);
    frame_row(bottom_left, horizontal, bottom_right, width, row);
    goto_xy(0, height - 1);
    put_across(row);
    // The sides leave out both corner rows: height 23 gives 21 characters from row 1.
    memset(row, vertical, size_t(height - 2));
    row[height - 2] = 0;
    goto_xy(0, 1);
    put_down(row);
    goto_xy(width - 1, 1);
    put_down(row);
    set_text_attr(ATTR_INACTIVE);
    pop_view();
}

void set_help_frame(bool active)
{
    draw_panel_frame(active, 60, 1, 19, 23);
}

int run_panel(const char* const labels[10], const ListBox& list, int x, int y, int width,
              int height)
{
    show_panel_help(labels);
    draw_panel_frame(true, x, y, width, height);
    int code = list_box(list);
    show_panel_help(labels);
    draw_panel_frame(false, x, y, width, height);
    return code;
}
