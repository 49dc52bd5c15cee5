// The contact sheet's label font: seven pixels high, stored by columns, bit 0
// the top row.
#include "graphics/label_font.h"
#include "graphics/frame_buffer.h"

namespace {

// Turns label text into pixels from two glyph tables built at compile time, in which each byte is
// one column of a glyph. The builders add up the widths to find where each glyph's columns start,
// and glyph_of uses those starts to turn a character into a pointer and a width. Measuring and
// drawing both go through glyph_of and add the same one-column gap, so label_width agrees with
// what is drawn. The drawing loops are templates over a frame buffer function, which lets one loop
// serve both pixel sizes. Only set bits are drawn, so the background stays as the caller left it.
constexpr int FONT_HEIGHT = LABEL_HEIGHT;
// The index of 01h in the charset, which must stay first there for this fallback to find the box.
constexpr int BOX_GLYPH = 0;

// Charset, widths and columns run in the same order, so a new character needs its entry at the
// same place in all three, and new values for FONT_CHARS and FONT_COLUMNS. In the charset the
// space also ends the \x01 escape, which would otherwise take in the hexadecimal digits A to F
// after it.
constexpr LabelFont make_font()
{
    LabelFont font{"\x01 ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_-*.",
                   {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 5, 4, 4, 4, 5, 4, 4,
                    5, 4, 5, 5, 5, 5, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 5, 1},
                   {},
                   {
                       0x7F, 0x41, 0x41, 0x7F,       // 01h: the box
                       0x00, 0x00, 0x00, 0x00,       // space
                       0x7E, 0x09, 0x09, 0x7E,       // A
                       0x7F, 0x49, 0x49, 0x36,       // B
                       0x3E, 0x41, 0x41, 0x22,       // C
                       0x7F, 0x41, 0x41, 0x3E,       // D
                       0x7F, 0x49, 0x49, 0x41,       // E
                       0x7F, 0x09, 0x09, 0x01,       // F
                       0x3E, 0x41, 0x49, 0x3A,       // G
                       0x7F, 0x08, 0x08, 0x7F,       // H
                       0x41, 0x7F, 0x41,             // I
                       0x30, 0x40, 0x40, 0x3F,       // J
                       0x7F, 0x08, 0x14, 0x63,       // K
                       0x7F, 0x40, 0x40, 0x40,       // L
                       0x7F, 0x02, 0x04, 0x02, 0x7F, // M
                       0x7F, 0x02, 0x04, 0x7F,       // N
                       0x3E, 0x41, 0x41, 0x3E,       // O
                       0x7F, 0x09, 0x09, 0x06,       // P
                       0x3E, 0x41, 0x41, 0x7E, 0x40, // Q
                       0x7F, 0x09, 0x09, 0x76,       // R
                       0x26, 0x49, 0x49, 0x32,       // S
                       0x01, 0x01, 0x7F, 0x01, 0x01, // T
                       0x3F, 0x40, 0x40, 0x3F,       // U
                       0x1F, 0x20, 0x40, 0x20, 0x1F, // V
                       0x7F, 0x20, 0x10, 0x20, 0x7F, // W
                       0x63, 0x14, 0x08, 0x14, 0x63, // X
                       0x03, 0x04, 0x78, 0x04, 0x03, // Y
                       0x71, 0x49, 0x45, 0x43,       // Z
                       0x44, 0x7F, 0x40,             // 1
                       0x72, 0x49, 0x49, 0x46,       // 2
                       0x22, 0x41, 0x49, 0x36,       // 3
                       0x18, 0x14, 0x12, 0x7F,       // 4
                       0x27, 0x45, 0x45, 0x39,       // 5
                       0x3E, 0x49, 0x49, 0x32,       // 6
                       0x01, 0x71, 0x09, 0x07,       // 7
                       0x36, 0x49, 0x49, 0x36,       // 8
                       0x26, 0x49, 0x49, 0x3E,       // 9
                       0x3E, 0x41, 0x41, 0x3E,       // 0
                       0x40, 0x40, 0x40,             // _
                       0x08, 0x08, 0x08,             // -
                       0x22, 0x14, 0x08, 0x14, 0x22, // *
                       0x40,                         // .
                   }};
    int start = 0;
    for (int i = 0; i < FONT_CHARS; ++i) {
        font.start[i] = uint8_t(start);
        start += font.width[i];
    }
    return font;
}

// The same layout as make_font, with starts counted from 0 in its own column array: "!" is at 0,
// "#" at 1, "$" at 6.
constexpr NameGlyphs make_name_glyphs()
{
    NameGlyphs glyphs{"!#$%&'()@^`{}~",
                      {1, 5, 5, 5, 5, 1, 2, 2, 5, 3, 2, 3, 3, 4},
                      {},
                      {
                          0x5F,                         // !
                          0x14, 0x7F, 0x14, 0x7F, 0x14, // #
                          0x24, 0x2A, 0x7F, 0x2A, 0x12, // $
                          0x23, 0x13, 0x08, 0x64, 0x62, // %
                          0x36, 0x49, 0x55, 0x22, 0x50, // &
                          0x03,                         // '
                          0x3E, 0x41,                   // (
                          0x41, 0x3E,                   // )
                          0x3E, 0x41, 0x5D, 0x55, 0x1E, // @
                          0x02, 0x01, 0x02,             // ^
                          0x01, 0x02,                   // `
                          0x08, 0x36, 0x41,             // {
                          0x41, 0x36, 0x08,             // }
                          0x08, 0x04, 0x08, 0x04,       // ~
                      }};
    int start = 0;
    for (int i = 0; i < NAME_FONT_CHARS; ++i) {
        glyphs.start[i] = uint8_t(start);
        start += glyphs.width[i];
    }
    return glyphs;
}

// Points into one of the constant tables, so it owns nothing and stays valid for the whole run.
struct Glyph {
    const uint8_t* columns;
    int width;
};

// The count ends the search, not a closing zero. A character that is not in the set gives -1.
int index_in(const char* charset, int count, unsigned char c)
{
    for (int i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(charset[i]) == c) {
            return i;
        }
    }
    return -1;
}

// The glyph of a character: from the set, else from the names' glyphs, else
// the box.
Glyph glyph_of(char c)
{
    // Plain char may be signed; as unsigned, bytes above 127 compare alike on every compiler.
    unsigned char u = static_cast<unsigned char>(c);
    // The tables hold capitals only, so "a" is drawn as "A".
    if (u >= 'a' && u <= 'z') {
        u = uint8_t(u - 'a' + 'A');
    }
    int i = index_in(label_font.charset, FONT_CHARS, u);
    // The second table is searched only when the first has no match, so n stays -1 for a character
    // of the main set.
    int n = i < 0 ? index_in(name_glyphs.charset, NAME_FONT_CHARS, u) : -1;
    if (n >= 0) {
        return Glyph{name_glyphs.columns + name_glyphs.start[n], name_glyphs.width[n]};
    }
    // A character in neither table becomes the box, so every character has a glyph and takes up
    // width.
    i = i < 0 ? BOX_GLYPH : i;
    return Glyph{label_font.columns + label_font.start[i], label_font.width[i]};
}

// Plots the set pixels of every glyph, one address computation per pixel.
template <void (*PLOT)(int16_t, int16_t, uint16_t)>
void draw_label(int16_t x, int16_t y, uint16_t colour, const char* text)
{
    for (; *text; ++text) {
        Glyph glyph = glyph_of(*text);
        for (int j = 0; j < glyph.width; ++j) {
            for (int k = 0; k < FONT_HEIGHT; ++k) {
                // Bit k of a column is row k from the top: 0x09 in the F sets rows 0 and 3, its
                // two bars.
                if (glyph.columns[j] >> k & 1) {
                    PLOT(int16_t(x + j), int16_t(y + k), colour);
                }
            }
        }
        // One blank column follows each glyph, as label_width counts it.
        x = int16_t(x + glyph.width + 1);
    }
}

template <void (*FILL)(int16_t, int16_t, int16_t, int16_t, uint16_t)>
void draw_scaled(int16_t x, int16_t y, int scale, uint16_t colour, const char* text)
{
    for (; *text; ++text) {
        Glyph glyph = glyph_of(*text);
        for (int j = 0; j < glyph.width; ++j) {
            for (int k = 0; k < FONT_HEIGHT; ++k) {
                if (glyph.columns[j] >> k & 1) {
                    // Each set bit becomes a square, with its position scaled from the start of
                    // the glyph. At scale 2, column 3 of row 1 lies 6 pixels right and 2 down.
                    FILL(int16_t(x + j * scale), int16_t(y + k * scale), int16_t(scale),
                         int16_t(scale), colour);
                }
            }
        }
        // The gap is scaled too: a glyph 4 wide at scale 2 moves the next one on by 10 pixels. A
        // caller can therefore multiply label_width by the scale.
        x = int16_t(x + (glyph.width + 1) * scale);
    }
}

} // namespace

// The functions above use this table before its definition through the extern declaration in the
// header, which also lets other sources link to it.
constexpr LabelFont label_font = make_font();
// Stops the build when the widths no longer add up to the declared number of columns, since the
// glyphs after a wrong width would start in the wrong place.
static_assert(label_font.start[FONT_CHARS - 1] + label_font.width[FONT_CHARS - 1] == FONT_COLUMNS);
constexpr NameGlyphs name_glyphs = make_name_glyphs();
static_assert(name_glyphs.start[NAME_FONT_CHARS - 1] + name_glyphs.width[NAME_FONT_CHARS - 1] ==
              NAME_FONT_COLUMNS);

// Pixels across, the gap after the last character included.
int label_width(const char* text)
{
    // "AI" gives 4 + 1 + 3 + 1 = 9, and an empty text gives 0.
    int width = 0;
    for (; *text; ++text) {
        width += glyph_of(*text).width + 1;
    }
    return width;
}

void draw_label8(int16_t x, int16_t y, uint16_t colour, const char* text)
{
    draw_label<put_pixel8>(x, y, colour, text);
}

void draw_label16(int16_t x, int16_t y, uint16_t colour, const char* text)
{
    draw_label<put_pixel16>(x, y, colour, text);
}

void draw_label_scaled(int16_t x, int16_t y, int scale, uint16_t colour, const char* text,
                       bool hicolor)
{
    // The flag must match the mode on screen, since it decides whether a pixel is written as a
    // byte or as a word.
    if (hicolor) {
        draw_scaled<fill_box16>(x, y, scale, colour, text);
    } else {
        draw_scaled<fill_box8>(x, y, scale, colour, text);
    }
}
