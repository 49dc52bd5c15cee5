// The proportional 7-pixel label font of the contact sheet.
#pragma once
#include <cstdint>

constexpr int FONT_CHARS = 42;
constexpr int FONT_COLUMNS = 169;

struct LabelFont {
    const char* charset; // 42 characters, 01h first
    uint8_t width[FONT_CHARS];
    uint8_t start[FONT_CHARS];
    uint8_t columns[FONT_COLUMNS];
};
extern const LabelFont label_font;

int label_width(const char* text);
void draw_label8(int16_t x, int16_t y, uint16_t colour, const char* text);
void draw_label16(int16_t x, int16_t y, uint16_t colour, const char* text);
