// The centred red dialog window.
#include "textui/dialog.h"
#include "textui/frames.h"
#include "textui/text_screen.h"
#include <cstdio>

namespace {

// Dialogs may stack (a progress window over a form); each level has its own
// record, since an open window's record must stay in place until it closes.
constexpr int MAX_DIALOGS = 4;
TextWindow dialogs[MAX_DIALOGS];
int open_dialogs = 0;

} // namespace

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

void reset_dialogs()
{
    open_dialogs = 0;
}
