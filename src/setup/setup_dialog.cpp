// The F10 setup dialog: a list of the seven options on a copy of them.
#include "setup/setup_dialog.h"
#include "setup/setup_options.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include <cstdio>

namespace {

constexpr int SETUP_ROWS = 7;
constexpr int ASPECT_ROW = 3;
constexpr int RESULT_DROP = 1;
constexpr int RESULT_USE = 2;
constexpr int RESULT_SAVE = 3;

const char* const ROW_LABELS[SETUP_ROWS] = {
    "Use 800x600 modes",     "Use 1024x768 modes",    "Use 1280x1024 modes",   "Keep aspect ratio",
    "Show PIC name in MIVs", "Show PIC size in MIVs", "Show  diskname in MIVs"};
const char* const ASPECT_VALUES[3] = {"No", "Yes", "Ask"};

// Shared by the row drawer and the key handler; setup itself stays untouched until the dialog ends
// with Enter or F10.
SetupOptions edited;
char row_text[64];

// Takes the options as bytes in row order, so row 3 is the byte at offset 3. Reordering or
// widening the fields of SetupOptions would make rows change the wrong option. The caller checks
// the range.
uint8_t& edited_byte(int row)
{
    return reinterpret_cast<uint8_t*>(&edited)[row];
}

} // namespace

const char* setup_row_text(int row)
{
    if (row < 0 || row >= SETUP_ROWS) {
        return "";
    }
    uint8_t value = edited_byte(row);
    if (row != ASPECT_ROW) {
        // 25 columns of label and 10 of value fill the list's width of 35.
        snprintf(row_text, sizeof row_text, "%-25s%10s", ROW_LABELS[row], value ? "Yes" : "No");
    } else if (value <= 2) {
        snprintf(row_text, sizeof row_text, "%-25s%10s", ROW_LABELS[row], ASPECT_VALUES[value]);
    } else {
        // A value above 2 has no entry in ASPECT_VALUES, so the label stands alone.
        snprintf(row_text, sizeof row_text, "%-25s", ROW_LABELS[row]);
    }
    return row_text;
}

int setup_keys(int key, int* current, int*, int*)
{
    switch (key) {
    case KEY_ENTER:
        return RESULT_USE;
    case KEY_ESC:
        return RESULT_DROP;
    case KEY_F10:
        return RESULT_SAVE;
    case KEY_LEFT:
    case KEY_RIGHT:
        break;
    default:
        return 0;
    }
    if (*current < 0 || *current >= SETUP_ROWS) {
        return 0;
    }
    uint8_t& value = edited_byte(*current);
    if (*current != ASPECT_ROW) {
        // Either arrow flips a yes/no option between 0 and 1.
        value ^= 1;
    } else if (key == KEY_LEFT && value > 0) {
        --value;
    } else if (key == KEY_RIGHT && value < 2) {
        ++value;
    }
    return 0;
}

void setup_dialog()
{
    edited = setup;
    if (!open_dialog(37, 9, "^VIMBRAL Setup", "\x11\xC4\xD9 to use  F10 to save")) {
        return;
    }
    ListBox list{};
    list.x = 1;
    list.y = 1;
    list.width = 35;
    list.height = SETUP_ROWS;
    list.count = SETUP_ROWS;
    list.keys = &default_list_keys;
    list.handler = setup_keys;
    list.drawer = setup_row_text;
    list.normal_colour = 0x4E;
    list.current_colour = 0x1E;
    list.marked_colour = -1;
    list.marked_current_colour = -1;
    int result = list_box(list);
    close_dialog();
    if (result == RESULT_DROP) {
        return;
    }
    setup = edited;
    if (result == RESULT_SAVE) {
        save_setup();
    }
    // Works from setup, so it must follow the copy above; Enter applies the options without saving
    // them.
    apply_mode_options();
}
