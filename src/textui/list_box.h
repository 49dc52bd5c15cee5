// The selection list every panel and dialog runs.
#pragma once
#include <cstdint>

struct ListKeys {
    int up, down, page_up, page_down, mark, unmark;
};
extern const ListKeys default_list_keys;

// An item's byte in a mark table: only MARK_ON counts as marked; an item of
// MARK_NEVER can never be marked (it is shown unmarked).
enum Mark : uint8_t { MARK_OFF = 0, MARK_ON = 1, MARK_NEVER = 2 };

// Returns 0 to keep the list running, anything else ends it with that result.
using ListHandler = int (*)(int key, int* current, int* top, int* count);
using ItemDrawer = const char* (*)(int index);

struct ListBox {
    int16_t x, y, width, height;
    int16_t count;
    int16_t max_marks;
    int16_t current;
    int16_t top;
    const char* const* items;
    uint8_t* marks;
    const ListKeys* keys;
    ListHandler handler;
    ItemDrawer drawer;
    int16_t normal_colour, current_colour, marked_colour, marked_current_colour;
};

// The four colours of a list, in the order of ListBox's: -1 takes a default.
struct ListColours {
    int16_t normal, current, marked, marked_current;
};
void set_list_colours(ListBox& list, const ListColours& colours);

int list_box(ListBox list);
// Draws the list's rows into the current view: width, height, top, current,
// count, items or drawer, marks, and the four colours exactly as they stand
// (no defaults). Its place (x, y), keys and handler are not used.
void draw_list(const ListBox& list);
// The top row for a list that got shorter: as many entries shown as fit
// (the top at most count - height, never below 0), the current one on screen.
int fitting_top(int top, int current, int count, int height);
