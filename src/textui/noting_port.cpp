// The noting port: failures kept back, the rest passed on.
#include "textui/noting_port.h"
#include "platform/dos.h"
#include <cstdio>

namespace {

NotingPort& noting_of(void* context)
{
    return *static_cast<NotingPort*>(context);
}

void tell(void* context, const char* message)
{
    // The stored count is not updated here, so after one hardware failure this and later messages
    // go straight to the inner port until start_noting_port runs again.
    NotingPort& n = noting_of(context);
    if (dos_hardware_failures() != n.hardware_failures) {
        port_tell(*n.inner, message);
        return;
    }
    // Later messages are dropped, so a follow-on failure cannot replace the one that came first.
    if (!n.noted) {
        n.noted = true;
        // Text over 199 characters is cut to fit, still with its ending zero.
        snprintf(n.message, sizeof n.message, "%s", message);
    }
}

int ask(void* context, const char* question, const char* choices, int initial)
{
    return port_ask(*noting_of(context).inner, question, choices, initial);
}

int take_key(void* context)
{
    return port_take_key(*noting_of(context).inner);
}

void open_window(void* context, const char* title, const char* bottom)
{
    port_open_window(*noting_of(context).inner, title, bottom);
}

void window_text(void* context, const char* text)
{
    port_window_text(*noting_of(context).inner, text);
}

void window_percent(void* context, int percent)
{
    port_window_percent(*noting_of(context).inner, percent);
}

void close_window(void* context)
{
    port_close_window(*noting_of(context).inner);
}

} // namespace

void start_noting_port(NotingPort& noting, UiPort& inner)
{
    // The context is the address of `noting` itself, so it must stay in place while its port is in
    // use; a copy's port would still write to the original.
    noting.port = UiPort{&noting,        tell,         ask,
                         take_key,       open_window,  window_text,
                         window_percent, close_window, inner.critical_errors_ask};
    noting.inner = &inner;
    noting.hardware_failures = dos_hardware_failures();
    noting.noted = false;
    noting.message[0] = 0;
}
