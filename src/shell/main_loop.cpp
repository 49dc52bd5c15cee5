// The panel cycle and the two global commands of the main loop.
#include "shell/main_loop.h"
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "panels/panel_codes.h"
#include "panels/pic_panel.h"
#include "setup/setup_dialog.h"
#include "targa/targa.h"
#include "textui/dialog.h"
#include "textui/frames.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>

namespace {

int run_panel(int panel)
{
    switch (panel) {
    case PANEL_MIV:
        return run_miv_panel();
    case PANEL_GROUP:
        return run_group_panel();
    default:
        return run_pic_panel();
    }
}

} // namespace

void main_loop()
{
    draw_help_box();
    set_help_frame(true);
    int panel = PANEL_PIC;
    for (;;) {
        int code = run_panel(panel);
        if (code == KEY_ESC) {
            if (choose("Confirm exit?", " Yes / No  /", 0) == 1) {
                return;
            }
        } else if (code == KEY_F9) {
            ask_targa_prefix();
        } else if (code == KEY_F10) {
            setup_dialog();
        } else if (code >= PANEL_PIC && code <= PANEL_GROUP) {
            panel = code;
        }
    }
}

void ask_targa_prefix()
{
    if (!open_dialog(24, 3, "Targa output filename?", "")) {
        return;
    }
    set_text_attr(0x0E);
    char typed[sizeof targa_prefix];
    bool entered = edit_line(typed, 8, 0, 6);
    close_dialog();
    // A prefix that would not make a plain file name is refused at once,
    // not at the page the user wanted to save.
    if (entered && !targa_prefix_valid(typed)) {
        message_box("Can't write Targa file");
    } else if (entered) {
        snprintf(targa_prefix, sizeof targa_prefix, "%s", typed);
    }
}
