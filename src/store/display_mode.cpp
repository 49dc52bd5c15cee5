// The open group's display mode, kept to the modes that are usable.
#include "graphics/video_modes.h"
#include "store/group_store.h"

namespace {

// First usable entry from `index` down to 0, or -1.
int usable_at_or_below(const VideoMode* list, int index)
{
    for (int i = index; i >= 0; --i) {
        if (list[i].usable) {
            return i;
        }
    }
    return -1;
}

int usable_above(const VideoMode* list, int count, int index)
{
    for (int i = index + 1; i < count; ++i) {
        if (list[i].usable) {
            return i;
        }
    }
    return -1;
}

} // namespace

const VideoMode* type_modes(uint8_t type, int* count)
{
    if (type == GROUP_COLOR) {
        *count = MODES_HICOLOR;
        return mode_table.modes_hicolor;
    }
    *count = MODES_256;
    return mode_table.modes_256;
}

int first_usable_mode(uint8_t type)
{
    int count;
    const VideoMode* modes = type_modes(type, &count);
    return usable_above(modes, count, -1);
}

bool colour_offered()
{
    return any_hicolor && first_usable_mode(GROUP_COLOR) >= 0;
}

// The open group's display mode moves down to the nearest usable entry. A
// colour group with none at or below takes the smallest usable one above; with
// no usable HiColor entry at all its mode stays as stored.
void fit_display_mode()
{
    bool hicolor = group.header.group_type == GROUP_COLOR;
    const VideoMode* list = hicolor ? mode_table.modes_hicolor : mode_table.modes_256;
    int count = hicolor ? MODES_HICOLOR : MODES_256;
    int index = group.header.display_mode;
    if (index >= count) {
        index = count - 1; // a stored index past the list: start from its top
    }
    int found = usable_at_or_below(list, index);
    if (found < 0) {
        found = usable_above(list, count, index);
    }
    if (found >= 0 && found != group.header.display_mode) {
        group.header.display_mode = uint8_t(found);
    }
}
