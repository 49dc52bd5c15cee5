/*
 * Checks the label font by drawing text into video memory and reading it back. The expected shapes
 * are hex strings, one byte a column, which column_bytes parses; drawn_columns gathers the same
 * kind of bytes from the screen, so the two can be compared directly. A graphics mode must be set
 * first, and the area cleared before each glyph, because unset pixels are not painted. Widths from
 * label_width are held to the same table: the columns plus one for the gap.
 */
#include "graphics/frame_buffer.h"
#include "graphics/label_font.h"
#include "graphics/video_modes.h"
#include "platform/video.h"
#include "support/machine.h"
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using LabelFontTest = MachineTest;

namespace {

// The glyphs as column bytes, left to right, bit 0 the top row.
struct Glyph {
    // The code \x01 is no character of the font and so brings up the box drawn for unknown ones.
    const char* text;
    // "7F 40 40 40" is L: the first column has bits 0 to 6 set, a stem seven rows high, and the
    // others only bit 6, the foot in the seventh row.
    const char* columns;
};
const Glyph GLYPHS[42] = {
    {"\x01", "7F 41 41 7F"}, {" ", "00 00 00 00"},    {"A", "7E 09 09 7E"},
    {"B", "7F 49 49 36"},    {"C", "3E 41 41 22"},    {"D", "7F 41 41 3E"},
    {"E", "7F 49 49 41"},    {"F", "7F 09 09 01"},    {"G", "3E 41 49 3A"},
    {"H", "7F 08 08 7F"},    {"I", "41 7F 41"},       {"J", "30 40 40 3F"},
    {"K", "7F 08 14 63"},    {"L", "7F 40 40 40"},    {"M", "7F 02 04 02 7F"},
    {"N", "7F 02 04 7F"},    {"O", "3E 41 41 3E"},    {"P", "7F 09 09 06"},
    {"Q", "3E 41 41 7E 40"}, {"R", "7F 09 09 76"},    {"S", "26 49 49 32"},
    {"T", "01 01 7F 01 01"}, {"U", "3F 40 40 3F"},    {"V", "1F 20 40 20 1F"},
    {"W", "7F 20 10 20 7F"}, {"X", "63 14 08 14 63"}, {"Y", "03 04 78 04 03"},
    {"Z", "71 49 45 43"},    {"1", "44 7F 40"},       {"2", "72 49 49 46"},
    {"3", "22 41 49 36"},    {"4", "18 14 12 7F"},    {"5", "27 45 45 39"},
    {"6", "3E 49 49 32"},    {"7", "01 71 09 07"},    {"8", "36 49 49 36"},
    {"9", "26 49 49 3E"},    {"0", "3E 41 41 3E"},    {"_", "40 40 40"},
    {"-", "08 08 08"},       {"*", "22 14 08 14 22"}, {".", "40"},
};

std::vector<int> column_bytes(const char* hex)
{
    std::istringstream in(hex);
    std::vector<int> out;
    int v;
    // Reading stops when no further number can be taken, so the length of the string gives the
    // width of the glyph.
    while (in >> std::hex >> v) {
        out.push_back(v);
    }
    return out;
}

// The columns drawn in mode 13h from (x, y), as bytes like the table's.
std::vector<int> drawn_columns(int x, int y, int count)
{
    std::vector<int> out;
    for (int j = 0; j < count; ++j) {
        int bits = 0;
        for (int k = 0; k < 8; ++k) {
            // Right only for mode 13h, with 320 bytes a row. Whatever is not 0 counts as set, so
            // the label needs a colour other than 0 on a background of 0.
            if (video.vram[(y + k) * 320 + x + j] != 0) {
                bits |= 1 << k;
            }
        }
        out.push_back(bits);
    }
    return out;
}

} // namespace

TEST_F(LabelFontTest, WidthCountsEachGlyphAndItsGap)
{
    struct Case {
        const char* text;
        int width;
    };
    // "A.GIF" is 4 + 1 + 4 + 3 + 4 columns and five gaps, 21. Lower case counts as upper case, and
    // a character outside the font as the box, 4 + 1.
    const Case cases[] = {
        {"A.GIF", 21}, {"", 0},     {"1024*768", 40}, {"a.gif", 21},
        {":", 5},      {"\x01", 5}, {"MW", 12},       {"\xE9", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label_width(c.text), c.width) << c.text;
    }
}

TEST_F(LabelFontTest, EveryGlyphDrawsItsColumns)
{
    set_video_mode(1);
    for (const Glyph& g : GLYPHS) {
        SCOPED_TRACE(g.text);
        fill_box8(0, 0, 320, 200, 0);
        // Placed away from the edges so that the eight rows above, 12 to 19, can be examined too.
        draw_label8(10, 20, 7, g.text);
        std::vector<int> want = column_bytes(g.columns);
        EXPECT_EQ(drawn_columns(10, 20, int(want.size())), want);
        // Nothing beyond the glyph, nothing above it.
        EXPECT_EQ(drawn_columns(10 + int(want.size()), 20, 2), std::vector<int>(2, 0));
        EXPECT_EQ(drawn_columns(10, 12, int(want.size())), std::vector<int>(want.size(), 0));
        EXPECT_EQ(label_width(g.text), int(want.size()) + 1);
    }
}

TEST_F(LabelFontTest, CharactersOutsideTheSetDrawTheBoxAndAdvanceFive)
{
    set_video_mode(1);
    draw_label8(0, 0, 5, "a:b");
    EXPECT_EQ(drawn_columns(0, 0, 4), column_bytes("7E 09 09 7E"));  // lower case: A
    EXPECT_EQ(drawn_columns(5, 0, 4), column_bytes("7F 41 41 7F"));  // ":" the box
    EXPECT_EQ(drawn_columns(10, 0, 4), column_bytes("7F 49 49 36")); // B
}

TEST_F(LabelFontTest, OnlySetPixelsAreDrawnInTheGivenColour)
{
    set_video_mode(0x110);
    // A background other than black, so that a pixel cleared by mistake is told from one left
    // alone.
    fill_box16(0, 0, 20, 10, 0x001F);
    // From (1, 1) the stem of L covers rows 1 to 7 of column 1, and the foot reaches column 4 in
    // row 7. The points read below lie on these ends and just past them.
    draw_label16(1, 1, 0x7C00, "L");
    EXPECT_EQ(get_pixel16(1, 1), 0x7C00); // the stem
    EXPECT_EQ(get_pixel16(2, 1), 0x001F); // background kept
    EXPECT_EQ(get_pixel16(4, 7), 0x7C00); // the foot
    EXPECT_EQ(get_pixel16(5, 7), 0x001F);
    EXPECT_EQ(get_pixel16(1, 8), 0x001F);
}

// Every character an 8.3 name can hold draws a glyph of its own (only O and
// 0 share one), seven rows high at most, never the box of characters outside
// the font: an alias's "~" is read as a tilde on the sheet.
TEST_F(LabelFontTest, EveryCharacterOfAnEightThreeNameHasItsOwnGlyph)
{
    set_video_mode(1);
    const std::string box = "7F 41 41 7F";
    const std::string name_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@^_`{}~.";
    std::vector<std::vector<int>> seen;
    for (char c : name_chars) {
        SCOPED_TRACE(std::string(1, c));
        const char text[2] = {c, 0};
        // Without the gap that follows each glyph, leaving the columns that may be drawn.
        int width = label_width(text) - 1;
        ASSERT_GE(width, 1);
        ASSERT_LE(width, 5);
        fill_box8(0, 0, 320, 200, 0);
        draw_label8(10, 20, 7, text);
        std::vector<int> columns = drawn_columns(10, 20, width);
        EXPECT_NE(columns, column_bytes(box.c_str()));
        for (int column : columns) {
            // Bit 7 is the eighth row, which must stay empty.
            EXPECT_EQ(column & 0x80, 0);
        }
        EXPECT_EQ(drawn_columns(10, 12, width), std::vector<int>(size_t(width), 0));
        EXPECT_EQ(drawn_columns(10 + width, 20, 2), std::vector<int>(2, 0));
        // O comes earlier in name_chars and has the same shape, so 0 alone is let off the search
        // among the glyphs already seen.
        if (c != '0') {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), columns), 0);
        }
        seen.push_back(columns);
    }
    EXPECT_EQ(label_width("img_2~10.jpg"), label_width("IMG_2~10.JPG"));
}
