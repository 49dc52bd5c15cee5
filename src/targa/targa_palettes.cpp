// The colour maps written ahead of the pixels of an 8-bit page.
#include "targa/detail/targa_palettes.h"
#include "store/group_store.h"
#include <cstddef>

namespace {

void set_entry(uint8_t* map, int i, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* entry = map + 3 * size_t(i);
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
}

} // namespace

void build_grey_map(uint8_t* map)
{
    for (int i = 0; i < 256; ++i) {
        set_entry(map, i, uint8_t(i), uint8_t(i), uint8_t(i));
    }
    set_entry(map, 5, group.box_color[0], group.box_color[1], group.box_color[2]);
    set_entry(map, 9, group.text_color[0], group.text_color[1], group.text_color[2]);
}

// The low bits of green and blue come from the red and green fields, exactly
// as on screen, so the file shows the colours the page showed.
void build_rgb332_map(uint8_t* map)
{
    for (int i = 0; i < 256; ++i) {
        int r = i >> 5, g = i >> 2 & 7, b = i & 3;
        set_entry(map, i, uint8_t(4 * (8 * r + (i >> 5))), uint8_t(4 * (8 * g + (i >> 5))),
                  uint8_t(4 * (16 * b + (i >> 4))));
    }
}
