// The rows of the group settings dialog and of the information box: their
// texts from edited_header, and the changes Left, Right, Alt-Left and
// Alt-Right make.
#include "graphics/video_modes.h"
#include "panels/group_panel.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include <cstdio>

namespace {

// The formats in group_row_text fill exactly this width: 20 + 22 or 30 + 12 characters.
constexpr int ROW_WIDTH = 42;
// Rows 0 to 11 can be changed; row 12, the number of MIVs, is only shown.
constexpr int SETTING_ROWS = 12;
// group_settings writes the group file only on RESULT_ACCEPT; with any other result it drops the
// edit.
constexpr int RESULT_ACCEPT = 2;
constexpr int RESULT_CANCEL = 1;

// The values index LABELS and locked_rows, so their order must match both. ROW_TEXT_RED is 6,
// which makes ROW_BOX_BLUE 11 and ROW_MIV_COUNT 12.
enum Row {
    ROW_WIDTH_PIXELS,
    ROW_HEIGHT_PIXELS,
    ROW_X_SPACE,
    ROW_Y_SPACE,
    ROW_TYPE,
    ROW_DISPLAY_MODE,
    ROW_TEXT_RED,
    ROW_BOX_BLUE = ROW_TEXT_RED + 5,
    ROW_MIV_COUNT,
};

const char* const LABELS[] = {"MIVs width",
                              "MIVs height",
                              "MIVs X dispalcement",
                              "MIVs Y displacement",
                              "Group type",
                              "Default display mode",
                              "MIVs text color (red)",
                              "MIVs text color (green)",
                              "MIVs text color (blue)",
                              "MIVs box color (red)",
                              "MIVs box color (green)",
                              "MIVs box color (blue)",
                              "Number of MIVs"};

const char* display_name(const GroupHeader& h)
{
    int size;
    const VideoMode* modes = type_modes(h.group_type, &size);
    // An index past the type's table gives an empty text instead of a read beyond its end.
    return h.display_mode < size ? modes[h.display_mode].display_name : "";
}

// The nearest usable index in the direction `step` (+1 or -1), -1 for none.
int nearest_usable(int type, int from, int step)
{
    int size;
    const VideoMode* modes = type_modes(type, &size);
    // The search starts beside `from` and does not wrap round, so at either end of the table it
    // finds nothing.
    for (int i = from + step; i >= 0 && i < size; i += step) {
        if (modes[i].usable) {
            return i;
        }
    }
    return -1;
}

// A step that would leave the range is dropped, not cut to the limit: 250 + 10 with a high of 255
// stays 250. The sum is an int, so 0 - 1 is refused as -1 instead of wrapping to 255.
void change_number(uint8_t* field, int delta, int low, int high)
{
    int value = *field + delta;
    if (value >= low && value <= high) {
        *field = uint8_t(value);
    }
}

// The types form a line, gray, dithered, colour, and a key moves one place along it. Steps between
// gray and dithered keep the display mode.
void change_type(GroupHeader& h, int step)
{
    if (step < 0 && h.group_type == GROUP_COLOR && any_hicolor) {
        h.group_type = GROUP_DITHERED;
        // display_mode is an index into the table of the group's type, so the old one can't be
        // carried across this change.
        h.display_mode = uint8_t(first_usable_mode(GROUP_DITHERED));
    } else if (step < 0 && h.group_type == GROUP_DITHERED) {
        h.group_type = GROUP_GRAY;
    } else if (step > 0 && h.group_type == GROUP_GRAY) {
        h.group_type = GROUP_DITHERED;
    } else if (step > 0 && h.group_type == GROUP_DITHERED && colour_offered()) {
        h.group_type = GROUP_COLOR;
        h.display_mode = uint8_t(first_usable_mode(GROUP_COLOR));
    }
}

void change_display_mode(GroupHeader& h, int step)
{
    int index = nearest_usable(h.group_type, h.display_mode, step);
    if (index >= 0) {
        h.display_mode = uint8_t(index);
    }
}

// Rows 6..8 are the text colour's red, green, blue, rows 9..11 the box colour's.
uint8_t* colour_part(GroupHeader& h, int row)
{
    // Row 7 gives part 1, the text's green; row 10 gives part 4, which is box_color[1], the box's
    // green.
    int part = row - ROW_TEXT_RED;
    return part < 3 ? &h.text_color[part] : &h.box_color[part - 3];
}

int colour_value(const GroupHeader& h, int row)
{
    int part = row - ROW_TEXT_RED;
    return part < 3 ? h.text_color[part] : h.box_color[part - 3];
}

void change_row(GroupHeader& h, int row, int key)
{
    // At most one of step and tens is not zero, so their sum below is the one change the key asks
    // for.
    int step = key == KEY_LEFT ? -1 : key == KEY_RIGHT ? 1 : 0;
    int tens = key == KEY_ALT_LEFT ? -10 : key == KEY_ALT_RIGHT ? 10 : 0;
    if (row >= ROW_TEXT_RED && row <= ROW_BOX_BLUE) {
        change_number(colour_part(h, row), step + tens, 0, 255);
        return;
    }
    // Only the colour rows take the steps of ten; elsewhere the Alt keys do nothing.
    if (step == 0) {
        return;
    }
    switch (row) {
    case ROW_WIDTH_PIXELS:
        change_number(&h.miv_width, step, 72, 200);
        break;
    case ROW_HEIGHT_PIXELS:
        change_number(&h.miv_height, step, 54, 150);
        break;
    case ROW_X_SPACE:
        // The stored 3 to 50 appears on screen as 1 to 48, since group_row_text takes 2 off.
        change_number(&h.x_displacement, step, 3, 50);
        break;
    case ROW_Y_SPACE:
        change_number(&h.y_displacement, step, 3, 50);
        break;
    case ROW_TYPE:
        change_type(h, step);
        break;
    case ROW_DISPLAY_MODE:
        change_display_mode(h, step);
        break;
    default:
        break;
    }
}

} // namespace

const char* group_row_text(int row)
{
    // Each call overwrites this buffer, so a returned text must be used before the next row is
    // asked for.
    static char text[ROW_WIDTH + 1];
    const GroupHeader& h = edited_header;
    const char* label = row >= 0 && row <= ROW_MIV_COUNT ? LABELS[row] : "";
    switch (row) {
    case ROW_WIDTH_PIXELS:
        snprintf(text, sizeof text, "%-20s%22d", label, h.miv_width);
        break;
    case ROW_HEIGHT_PIXELS:
        snprintf(text, sizeof text, "%-20s%22d", label, h.miv_height);
        break;
    case ROW_X_SPACE:
        snprintf(text, sizeof text, "%-20s%22d", label, h.x_displacement - 2);
        break;
    case ROW_Y_SPACE:
        snprintf(text, sizeof text, "%-20s%22d", label, h.y_displacement - 2);
        break;
    case ROW_TYPE:
        snprintf(text, sizeof text, "%-20s%22s", label, group_type_name(h.group_type));
        break;
    case ROW_DISPLAY_MODE:
        snprintf(text, sizeof text, "%-20s%22s", label, display_name(h));
        break;
    case ROW_MIV_COUNT:
        snprintf(text, sizeof text, "%-30s%12d", label, h.miv_count);
        break;
    default:
        // Colour labels such as "MIVs text color (green)" have 23 characters, too many for the 20
        // of the other settings, hence the wider label field.
        if (row >= ROW_TEXT_RED && row <= ROW_BOX_BLUE) {
            snprintf(text, sizeof text, "%-30s%12d", label, colour_value(h, row));
        } else {
            text[0] = 0;
        }
        break;
    }
    return text;
}

int group_row_keys(int key, int* cursor, int* top, int* count)
{
    (void)top;
    (void)count;
    if (key == KEY_ENTER) {
        return RESULT_ACCEPT;
    }
    if (key == KEY_ESC) {
        return RESULT_CANCEL;
    }
    int row = *cursor;
    // The lock is checked here alone; change_row itself would alter a locked row. Changes go
    // straight into edited_header, and after Esc they stay there until group_settings fills it
    // anew.
    if (row >= 0 && row < SETTING_ROWS && locked_rows[row] != MARK_ON) {
        change_row(edited_header, row, key);
    }
    return 0;
}
