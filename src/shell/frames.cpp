// The help box, the panel frames and the centred dialog window.
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "panels/pic_panel.h"
#include "shell/main_loop.h"
#include "textui/list_box.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

namespace {

// Draws the boxes of the text interface and manages a stack of centred dialogs. run_panel() lights
// a panel's frame, hands control to list_box() and dims the frame once a code comes back.
// open_dialog() and close_dialog() share a fixed array of window records and a count, and they dim
// and relight the help box's frame as that count leaves zero and returns to it.
constexpr int ATTR_ACTIVE = 0x07;
constexpr int ATTR_INACTIVE = 0x08;

const char* const HELP_TEXT = "F1 \n\rF2 \n\rF3 \n\rF4 \n\rF5 \n\rF6 \n\rF7 \n\rF8 \n\r"
                              "F9  Output file\n\rF10 Setup\n\rINS\n\r"
                              "\x11\xC4\xD9"
                              "\n\r\n%c %c Change panel\n\rESC Exit program";

// Dialogs may stack (a progress window over a form); each level has its own
// record, since an open window's record must stay in place until it closes.
constexpr int MAX_DIALOGS = 4;
TextWindow dialogs[MAX_DIALOGS];
// Doubles as the index of the next record to fill: with 2 open, records 0 and 1 are in use.
int open_dialogs = 0;

// Needs a width of at least 2 and room for width + 1 bytes in out.
void frame_row(char left, char middle, char right, int width, char* out)
{
    out[0] = left;
    memset(out + 1, middle, size_t(width - 2));
    out[width - 1] = right;
    out[width] = 0;
}

} // namespace

void draw_help_box()
{
    draw_pic_panel();
    draw_group_panel();
    draw_miv_panel();
    // The inside of the box that set_help_frame() draws: 60 + 1, 1 + 1, 19 - 2 and 23 - 2.
    set_view(61, 2, 17, 21);
    clear_view(' ');
    set_text_attr(ATTR_ACTIVE);
    write_fmt(HELP_TEXT, 27, 26);
}

void show_panel_help(const char* const labels[10])
{
    // Covers the right 13 of the 17 inner columns, so the key names in columns 61 to 64 stay.
    set_view(65, 2, 13, 21);
    set_text_attr(ATTR_ACTIVE);
    for (int i = 0; i < 8; ++i) {
        // Padding to 13 wipes what a longer label left behind.
        write_fmt("%-*s\n\r", 13, labels[i]);
    }
    // Skips rows 8 and 9, where the help text has its own F9 and F10 entries; labels 8 and 9 land
    // on rows 10 and 11.
    put_text("\n\n");
    write_fmt("%-*s\n\r", 13, labels[8]);
    write_fmt("%-*s\n\r", 13, labels[9]);
    set_text_attr(ATTR_INACTIVE);
}

void draw_panel_frame(bool active, int x, int y, int width, int height)
{
    // The limit of 80 keeps the widest row and its terminator, 81 bytes, inside row[82]; a refused
    // size draws nothing.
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

bool open_dialog(int width, int height, const char* title, const char* bottom)
{
    if (open_dialogs == MAX_DIALOGS) {
        return false;
    }
    if (open_dialogs == 0) {
        set_help_frame(false);
    }
    TextWindow& dialog = dialogs[open_dialogs];
    dialog = TextWindow{};
    // A dialog of 24 by 3 lands at x = 28, y = 11.
    dialog.x = int16_t((80 - width) / 2);
    dialog.y = int16_t((25 - height) / 2);
    dialog.width = int16_t(width);
    dialog.height = int16_t(height);
    dialog.text_attr = 0x4E;
    dialog.fill_attr = 0x44;
    dialog.frame_attr = 0x47;
    dialog.frame_style = FRAME_SINGLE;
    dialog.fill_char = ' ';
    snprintf(dialog.title, sizeof dialog.title, "%s", title);
    snprintf(dialog.bottom, sizeof dialog.bottom, "%s", bottom);
    if (!open_window(&dialog)) {
        // Nothing was opened, so the help box is as it was before.
        if (open_dialogs == 0) {
            set_help_frame(true);
        }
        return false;
    }
    ++open_dialogs;
    return true;
}

void close_dialog()
{
    // Only a dialog that really opened and is the top window is closed; after a
    // failed open the window below stays.
    if (open_dialogs == 0 || dialogs[open_dialogs - 1].level != window_depth() - 1) {
        return;
    }
    close_window();
    --open_dialogs;
    if (open_dialogs == 0) {
        set_help_frame(true);
    }
}

// Forgets the open dialogs without closing windows or redrawing the help frame; startup() calls it
// once the text screen is set up.
void reset_dialogs()
{
    open_dialogs = 0;
}
