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

// The characters 8.3 names may hold beyond the set above (the "~" of every
// alias among them), in the same style: glyphs found after the set's.
constexpr int NAME_FONT_CHARS = 14;
constexpr int NAME_FONT_COLUMNS = 46;

struct NameGlyphs {
    const char* charset;
    uint8_t width[NAME_FONT_CHARS];
    uint8_t start[NAME_FONT_CHARS];
    uint8_t columns[NAME_FONT_COLUMNS];
};
extern const NameGlyphs name_glyphs;

constexpr int LABEL_HEIGHT = 7;

int label_width(const char* text);
void draw_label8(int16_t x, int16_t y, uint16_t colour, const char* text);
void draw_label16(int16_t x, int16_t y, uint16_t colour, const char* text);
// The same with every pixel a square of `scale` pixels (for a text that
// must be read on a large screen), in 5:5:5 words when `hicolor`.
void draw_label_scaled(int16_t x, int16_t y, int scale, uint16_t colour, const char* text,
                       bool hicolor);
