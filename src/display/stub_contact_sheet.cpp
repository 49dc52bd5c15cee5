// Placeholder until the real code of contact_sheet.h lands; delete it then.
#include "display/contact_sheet.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void show_group(const uint8_t* marks) {}
void blit_miv8(int16_t x, int16_t y) {}
void blit_miv16(int16_t x, int16_t y) {}
int end_of_page()
{
    return {};
}
