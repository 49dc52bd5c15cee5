// A port for one picture of a batch that goes on past pictures it cannot
// make: what the work would tell the user is noted instead of shown, so the
// batch can name it at its end. Everything else (questions, the window,
// the keyboard) reaches the port it wraps. A failure that came with a
// hardware error is still told at once: it stops the batch as it stops
// one picture.
#pragma once
#include "textui/ui_port.h"
#include <cstdint>

struct NotingPort {
    UiPort port;
    UiPort* inner;
    uint32_t hardware_failures; // the thread's count when the work began
    bool noted;
    char message[200]; // the first thing noted
};

// Ready for one piece of work over `inner`.
void start_noting_port(NotingPort& noting, UiPort& inner);
