// Placeholder until the real code of dos_handlers.h lands; delete it then.
#include "shell/dos_handlers.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

bool take_critical_error()
{
    return {};
}
void install_text_error_handler() {}
void install_graphics_error_handler() {}
void install_break_handler() {}
int text_error_handler()
{
    return {};
}
int graphics_error_handler()
{
    return {};
}
int break_handler()
{
    return {};
}
uint8_t critical_error_flag{};
