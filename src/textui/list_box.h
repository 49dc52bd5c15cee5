// The selection list every panel and dialog runs.
#pragma once
#include <cstdint>

struct ListKeys {
    int up, down, page_up, page_down, mark, unmark;
};
extern const ListKeys default_list_keys;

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

int list_box(ListBox list);
void draw_list(int width, int height, int top, int current, int count, const char* const* items,
               const uint8_t* marks, int normal, int current_colour, int marked, int marked_current,
               ItemDrawer drawer);
// The top row for a list that got shorter: as many entries shown as fit
// (the top at most count - height, never below 0), the current one on screen.
int fitting_top(int top, int current, int count, int height);
