// A port for work that runs where no one looks (ahead of its turn, on
// another thread): nothing is shown or asked. What would have been told or
// asked is noted (a question answers as ESC), so that the owner can drop
// the work and do it again where the user sees it; ESC is seen once the
// owner cancels; the percentage done is kept for the owner to show.
#pragma once
#include "textui/ui_port.h"
#include <atomic>

struct QuietPort {
    UiPort port;
    const std::atomic<bool>* cancel; // the owner wants the work stopped
    std::atomic<int> percent;        // done of the window's work
    bool refused;                    // something was told or asked
};

// Ready for work; `cancel` may be null (never cancelled).
void start_quiet_port(QuietPort& quiet, const std::atomic<bool>* cancel);
