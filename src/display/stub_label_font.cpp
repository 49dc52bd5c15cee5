// Placeholder until the real code of label_font.h lands; delete it then.
#include "display/label_font.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int label_width(const char* text)
{
    return {};
}
void draw_label8(int16_t x, int16_t y, uint16_t colour, const char* text) {}
void draw_label16(int16_t x, int16_t y, uint16_t colour, const char* text) {}
const LabelFont label_font{};
