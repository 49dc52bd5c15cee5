// The screen port: the text UI itself.
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include "textui/ui_port.h"

namespace {

void tell(void*, const char* message)
{
    message_box(message);
}

int ask(void*, const char* question, const char* choices, int initial)
{
    return choose(question, choices, initial);
}

int take_key(void*)
{
    // Asking key_waiting first keeps this a poll: with no key there, read_key is not called.
    return key_waiting() ? read_key() : 0;
}

void open_window(void*, const char* title, const char* bottom)
{
    open_dialog(30, 3, title, bottom);
}

void window_text(void*, const char* text)
{
    goto_xy(4, 0);
    // The text goes in as an argument so that a percent sign in it is not taken as a format.
    write_fmt("%s", text);
}

void window_percent(void*, int percent)
{
    goto_xy(4, 0);
    // The padded number keeps the line's length the same from 0 to 100 (7 gives "  7%"), so each
    // figure covers the last.
    write_fmt("working... %3d%% done", percent);
}

void close_window(void*)
{
    close_dialog();
}

} // namespace

UiPort screen_port{nullptr,     tell,           ask,          take_key, open_window,
                   window_text, window_percent, close_window, true};
