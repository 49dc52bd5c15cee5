// The user as one piece of work meets them: the failures it tells, the
// questions it asks, the window it works in, and whether ESC was pressed.
// Work that may run away from the screen (on another thread, from a command
// line) reaches the user only through the port its owner gives it: the
// screen port is the text UI; another port may note or print what the work
// has to say instead.
#pragma once

struct UiPort {
    void* context; // the port's own, handed to each call
    // A failure the user is to be told of ("^Error", "Hit a key" on the screen).
    void (*tell)(void* context, const char* message);
    // A question with its choices as choose takes them (" Yes / No/"): 0 for
    // ESC, else the choice taken, from 1.
    int (*ask)(void* context, const char* question, const char* choices, int initial);
    // The key waiting, taken; 0 when none is.
    int (*take_key)(void* context);
    // The work's window (30 x 3, centred), a text on its first line, the
    // percentage done there, and the window closed.
    void (*open_window)(void* context, const char* title, const char* bottom);
    void (*window_text)(void* context, const char* text);
    void (*window_percent)(void* context, int percent);
    void (*close_window)(void* context);
    // Whether a hardware error during the work asks "Ignore/Retry/Fail"
    // (the installed critical-error handler); false: the DOS call fails.
    bool critical_errors_ask;
};

// The text UI: message boxes, choose, the keyboard, open_dialog. Only for
// the thread that owns the screen.
extern UiPort screen_port;

inline void port_tell(UiPort& p, const char* message)
{
    p.tell(p.context, message);
}

inline int port_ask(UiPort& p, const char* question, const char* choices, int initial)
{
    return p.ask(p.context, question, choices, initial);
}

inline int port_take_key(UiPort& p)
{
    return p.take_key(p.context);
}

inline void port_open_window(UiPort& p, const char* title, const char* bottom)
{
    p.open_window(p.context, title, bottom);
}

inline void port_window_text(UiPort& p, const char* text)
{
    p.window_text(p.context, text);
}

inline void port_window_percent(UiPort& p, int percent)
{
    p.window_percent(p.context, percent);
}

inline void port_close_window(UiPort& p)
{
    p.close_window(p.context);
}
