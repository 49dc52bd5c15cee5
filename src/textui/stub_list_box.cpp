// Placeholder until the real code of list_box.h lands; delete it then.
#include "textui/list_box.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int list_box(ListBox list)
{
    return {};
}
void draw_list(int width, int height, int top, int current, int count, const char* const* items,
               const uint8_t* marks, int normal, int current_colour, int marked, int marked_current,
               ItemDrawer drawer)
{
}
const ListKeys default_list_keys{};
