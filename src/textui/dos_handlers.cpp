// The program's INT 24h and INT 23h handlers.
#include "textui/dos_handlers.h"
#include "platform/dos.h"
#include "textui/messages.h"

thread_local constinit uint8_t critical_error_flag = 0;

bool take_critical_error()
{
    bool failed = critical_error_flag != 0;
    critical_error_flag = 0;
    return failed;
}

// Asks the user; a failed operation is remembered for the code that made the call.
int text_error_handler()
{
    switch (choose("Hardware error", "Ignore/Retry/Fail/", 0)) {
    case 1:
        return CRIT_IGNORE;
    case 2:
        return CRIT_RETRY;
    default: // Fail, or ESC
        critical_error_flag = 1;
        return CRIT_FAIL;
    }
}

// No prompt can be shown over a graphics mode: fail at once.
int graphics_error_handler()
{
    critical_error_flag = 1;
    return CRIT_FAIL;
}

// Ctrl-C and Ctrl-Break change nothing; DOS carries on.
int break_handler()
{
    return 0;
}

void install_text_error_handler()
{
    dos_set_vector(0x24, text_error_handler);
}

void install_graphics_error_handler()
{
    dos_set_vector(0x24, graphics_error_handler);
}

void install_break_handler()
{
    dos_set_vector(0x23, break_handler);
}
