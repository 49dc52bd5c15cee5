// Placeholders until the real panels code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "panels/group_panel.h"

// These definitions have external linkage, so a program can link either them or another file
// defining the same functions, not both.
void draw_group_panel() {}
// The empty braces give 0, which names no key and asks for no change.
int run_group_panel() { return {}; }
void list_groups() {}
bool group_settings(bool modify) { return {}; }
const char* group_row_text(int row) { return ""; }
int group_row_keys(int key, int* cursor, int* top, int* count) { return {}; }
int group_panel_keys(int key, int* cursor, int* top, int* count) { return {}; }
GroupHeader edited_header{};

#include "panels/miv_panel.h"

void draw_miv_panel() {}
int run_miv_panel() { return {}; }
void refresh_miv_panel(bool reset) {}
void load_miv_list() {}
// An empty string rather than null, so callers can print it without a test.
const char* miv_row_text(int index) { return ""; }
int miv_panel_keys(int key, int* cursor, int* top, int* count) { return {}; }
uint8_t miv_marks[400]{};

#include "panels/pic_panel.h"

void draw_pic_panel() {}
int run_pic_panel() { return {}; }
void list_pics() {}
void draw_pic_header() {}
const char* pic_row_text(int index) { return ""; }
int pic_panel_keys(int key, int* cursor, int* top, int* count) { return {}; }
// False is the answer on which change_drive leaves the list as it is.
bool choose_drive() { return {}; }
