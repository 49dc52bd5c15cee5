// Placeholder until the real code of viewer.h lands; delete it then.
#include "display/viewer.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int show_gif(const char* path)
{
    return {};
}
int gif_screen_row(uint8_t* row, uint16_t length)
{
    return {};
}
