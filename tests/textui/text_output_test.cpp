/*
 * Checks the output functions of the text screen against three things: the cells in screen memory,
 * the fields of text_screen and the cursor of the video hardware. Output is confined to the
 * current view, so most tests set a small view on a patterned screen and look at the cells just
 * outside it. A copy of the cells holds two bytes per cell, character then attribute, at (y * 80 +
 * x) * 2.
 */
#include "platform/video.h"
#include "textui/text_screen.h"
#include "textui_fixture.h"

namespace {

using TextOutputTest = TextUiTest;

TEST_F(TextOutputTest, PutTextDropsWhatPassesTheRightEdgeAndStartsTheNextRowAtTheLeft)
{
    fill_screen_pattern();
    set_view_abs(10, 5, 8, 3);
    set_text_attr(0x1E);
    goto_xy(0, 0);
    std::string before = screen_now().cells;
    put_text("ABCDEFGHIJKL\n\rXY");
    EXPECT_EQ(headless_text(10, 5, 8, 1), "ABCDEFGH");
    EXPECT_EQ(headless_text(10, 6, 2, 1), "XY");
    EXPECT_EQ(headless_attr(17, 5), 0x1E);
    EXPECT_EQ(headless_attr(11, 6), 0x1E);
    // Nothing beyond the view's right edge changed.
    EXPECT_EQ(headless_char(18, 5), uint8_t(before[size_t(5 * 80 + 18) * 2]));
    EXPECT_EQ(headless_attr(18, 5), uint8_t(before[(5 * 80 + 18) * 2 + 1]));
    EXPECT_EQ(text_screen.cursor_x, 12);
    EXPECT_EQ(text_screen.cursor_y, 6);
}

TEST_F(TextOutputTest, LineFeedOnTheBottomRowScrollsOnlyTheView)
{
    fill_screen_pattern();
    std::string before = screen_now().cells;
    set_view_abs(10, 5, 8, 3);
    text_screen.fill_char = '.';
    text_screen.fill_attr = 0x44;
    // Row 2 is the last of the view's three rows, so a line feed here has to scroll.
    goto_xy(3, 2);
    put_text("\n");
    std::string after = screen_now().cells;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 80; ++x) {
            int at = (y * 80 + x) * 2;
            bool in_view = x >= 10 && x < 18 && y >= 5 && y < 8;
            if (!in_view) {
                ASSERT_EQ(after.substr(at, 2), before.substr(at, 2)) << x << "," << y;
            } else if (y < 7) {
                // A scrolled cell holds what was one row lower, 80 * 2 = 160 bytes further on.
                ASSERT_EQ(after.substr(at, 2), before.substr(at + 160, 2)) << x << "," << y;
            } else {
                ASSERT_EQ(after[at], '.');
                ASSERT_EQ(uint8_t(after[at + 1]), 0x44);
            }
        }
    }
    EXPECT_EQ(text_screen.cursor_y, 7);
    // A line feed alone keeps the column: 10 + 3 = 13.
    EXPECT_EQ(text_screen.cursor_x, 13);
}

// The view covers columns 20 to 23 and rows 10 to 12. Starting at column 21 there is room for
// three characters, and starting at row 11 for two, so 'c' and 'z' would be the first outside.
TEST_F(TextOutputTest, PutAcrossAndPutDownStopAtTheViewEdge)
{
    fill_screen_pattern();
    set_view_abs(20, 10, 4, 3);
    set_text_attr(0x70);
    goto_xy(1, 0);
    put_across("a\nbcdef");
    EXPECT_EQ(headless_char(21, 10), 'a');
    EXPECT_EQ(headless_char(22, 10), '\n'); // written unchanged, not acted on
    EXPECT_EQ(headless_text(23, 10, 1, 1), "b");
    EXPECT_NE(headless_char(24, 10), 'c');
    goto_xy(0, 1);
    put_down("xyz");
    EXPECT_EQ(headless_text(20, 11, 1, 2), "x\ny");
    EXPECT_NE(headless_char(20, 13), 'z');
    EXPECT_EQ(headless_attr(20, 12), 0x70);
}

TEST_F(TextOutputTest, WriteFmtFormatsAtTheCursor)
{
    set_view_abs(0, 0, 80, 25);
    goto_xy(5, 2);
    write_fmt("%-5s|%3d", "ab", 7);
    EXPECT_EQ(headless_text(5, 2, 9, 1), "ab   |  7");
}

TEST_F(TextOutputTest, ClearViewAndFillRectUseTheFillAttribute)
{
    fill_screen_pattern();
    std::string before = screen_now().cells;
    text_screen.fill_attr = 0x44;
    // Differs from the fill attribute, so the check below can tell which of the two was used.
    set_text_attr(0x0F);
    set_view_abs(1, 1, 3, 2);
    clear_view('#');
    EXPECT_EQ(headless_text(1, 1, 3, 2), "###\n###");
    EXPECT_EQ(headless_attr(3, 2), 0x44);
    EXPECT_EQ(headless_char(4, 1), uint8_t(before[size_t(1 * 80 + 4) * 2]));
    fill_rect(78, 24, 5, 5, '*'); // runs off the screen: the part on it is filled
    EXPECT_EQ(headless_text(78, 24, 2, 1), "**");
}

// The goto_xy arguments count from the view's corner, while the cursor fields and the hardware
// cursor count from the screen's: 10 + 3 = 13 and 4 + 2 = 6.
TEST_F(TextOutputTest, GotoXyIsRelativeToTheViewAndMovesTheHardwareCursor)
{
    set_view_abs(10, 4, 20, 5);
    goto_xy(3, 2);
    EXPECT_EQ(text_screen.cursor_x, 13);
    EXPECT_EQ(text_screen.cursor_y, 6);
    EXPECT_EQ(text_screen.cell_offset, (6 * 80 + 13) * 2);
    EXPECT_EQ(video.cursor_col, 13);
    EXPECT_EQ(video.cursor_row, 6);
}

TEST_F(TextOutputTest, SaveScreenAndRestoreScreenPutBackEveryCell)
{
    fill_screen_pattern();
    std::string before = screen_now().cells;
    save_screen();
    // Wipes both bytes of the cells, so restoring has to bring back attributes as well as
    // characters.
    text_screen.fill_attr = 0;
    fill_rect(0, 0, 80, 25, ' ');
    restore_screen();
    EXPECT_EQ(screen_now().cells, before);
}

// Calls nothing first, because SetUp has already started the text screen; these are the values it
// leaves.
TEST_F(TextOutputTest, InitReadsTheGeometryAndHidesTheCursor)
{
    EXPECT_EQ(text_screen.columns, 80);
    EXPECT_EQ(text_screen.rows, 25);
    EXPECT_EQ(text_screen.screen_seg, 0xB800);
    EXPECT_EQ(text_screen.view_right, 79);
    EXPECT_EQ(text_screen.view_bottom, 24);
    EXPECT_EQ(text_attr(), 0x0F);
    EXPECT_TRUE(text_screen.text_mode_active);
    EXPECT_EQ(video.cursor_shape, 0x2000);
    show_cursor();
    EXPECT_EQ(video.cursor_shape, 0x0707);
}

} // namespace
