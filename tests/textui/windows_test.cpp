/*
 * Opens, stacks and closes windows and checks the frame, the view they set up and what is there
 * again after closing. close_window takes no argument and closes the top window, so windows go in
 * the reverse of the order they came. Closing must bring back both the covered cells and the
 * output state of the window below. Where opening fails, depth and screen must be as before.
 */
#include "platform/memory.h"
#include "textui/text_screen.h"
#include "textui_fixture.h"
#include <vector>

namespace {

using WindowsTest = TextUiTest;

// The view is the inside of the frame: it starts at 2 + 1 = 3 and 3 + 1 = 4 and is 10 - 2 = 8 wide
// and 4 - 2 = 2 high. The centred title starts (10 - 6 + 1) / 2 = 2 columns from the corner, with
// the caret counted in the 6.
TEST_F(WindowsTest, OpenFillsTheInsideDrawsTheFrameAndLeavesTheCursorInside)
{
    TextWindow w = window(2, 3, 10, 4, "^Error", "Hit");
    ASSERT_TRUE(open_window(&w));
    EXPECT_EQ(headless_text(2, 3, 10, 4), "┌─Error──┐\n"
                                          "│        │\n"
                                          "│        │\n"
                                          "└Hit─────┘");
    EXPECT_EQ(headless_attr(2, 3), 0x47);
    EXPECT_EQ(headless_attr(4, 3), 0x47); // the title in the frame attribute
    EXPECT_EQ(headless_attr(3, 4), 0x44); // the inside in the fill attribute
    EXPECT_EQ(text_screen.view_left, 3);
    EXPECT_EQ(text_screen.view_top, 4);
    EXPECT_EQ(text_screen.view_width, 8);
    EXPECT_EQ(text_screen.view_height, 2);
    EXPECT_EQ(text_screen.cursor_x, 3);
    EXPECT_EQ(text_screen.cursor_y, 4);
    EXPECT_EQ(text_attr(), 0x1E);
    EXPECT_EQ(text_screen.fill_attr, 0x44);
    EXPECT_EQ(w.level, 0);
    EXPECT_EQ(window_depth(), 1);

    // Output after opening: text in the window's text attribute, clearing in its fill.
    put_text("ab");
    EXPECT_EQ(headless_attr(3, 4), 0x1E);
    // Moves "ab" out of the view and clears the bottom row, which must take the fill attribute
    // although the text attribute was used last.
    scroll_view_up();
    EXPECT_EQ(headless_attr(3, 5), 0x44);
    close_window();
}

struct TitleCase {
    const char* title;
    int width;
    const char* top_row;
};

// For "^Ab" in width 12 the start is (12 - 3 + 1) / 2 = 5. A title without a caret starts at
// column 1 and may run over the right corner, as "Much to" does in width 8. For the 15 characters
// of the last title the sum is negative, and the start is held at 0.
TEST_F(WindowsTest, TitlesAreCentredWithTheCaretOrStartAtColumnOne)
{
    const TitleCase cases[] = {
        {"^Error", 10, "┌─Error──┐"},
        {"Error", 10, "┌Error───┐"},
        {"^Error", 11, "┌──Error──┐"},
        {"^Ab", 12, "┌────Ab────┐"},
        {"Much too long", 8, "┌Much to"},
        // Wider than the window: starts at its left edge, never outside it.
        {"^ABCDEFGHIJKLMN", 10, "ABCDEFGHIJ"},
    };
    for (const TitleCase& c : cases) {
        fill_screen_pattern();
        std::string before = screen_now().cells;
        TextWindow w = window(20, 5, c.width, 3, c.title);
        ASSERT_TRUE(open_window(&w));
        EXPECT_EQ(headless_text(20, 5, c.width, 1), c.top_row) << c.title;
        // The column left of the window, where a negative start would have written.
        EXPECT_EQ(headless_char(19, 5), uint8_t(before[size_t(5 * 80 + 19) * 2])) << c.title;
        close_window();
        EXPECT_EQ(screen_now().cells, before) << c.title;
    }
}

TEST_F(WindowsTest, DoubleFrameUsesTheDoubleLineCharacters)
{
    TextWindow w = window(0, 0, 4, 3);
    w.frame_style = FRAME_DOUBLE;
    ASSERT_TRUE(open_window(&w));
    EXPECT_EQ(headless_text(0, 0, 4, 3), "╔══╗\n║  ║\n╚══╝");
    close_window();
}

// The two windows share columns 20 to 34 and rows 8 to 14, so closing the second has to bring back
// part of the first with its text.
TEST_F(WindowsTest, ClosingRestoresTheExactCellsIncludingOtherWindows)
{
    fill_screen_pattern();
    std::string empty = screen_now().cells;
    TextWindow a = window(5, 5, 30, 10, "A");
    ASSERT_TRUE(open_window(&a));
    put_text("inside a");
    std::string with_a = screen_now().cells;
    TextWindow b = window(20, 8, 30, 10, "B");
    ASSERT_TRUE(open_window(&b));
    EXPECT_NE(screen_now().cells, with_a);
    close_window();
    EXPECT_EQ(screen_now().cells, with_a);
    close_window();
    EXPECT_EQ(screen_now().cells, empty);
    EXPECT_EQ(window_depth(), 0);
}

TEST_F(WindowsTest, ATwentyFirstWindowFailsAndChangesNothing)
{
    fill_screen_pattern();
    std::string empty = screen_now().cells;
    // Given its full size at once, so the elements do not move while open_window holds their
    // addresses.
    std::vector<TextWindow> stack(MAX_WINDOWS + 1);
    std::vector<std::string> screens;
    for (int i = 0; i < MAX_WINDOWS; ++i) {
        // Taken before window i opens, so it is also what closing window i must bring back.
        screens.push_back(screen_now().cells);
        stack[i] = window(i * 2, i % 10, 20, 8, "^W");
        ASSERT_TRUE(open_window(&stack[i])) << i;
        EXPECT_EQ(stack[i].level, i);
    }
    std::string full = screen_now().cells;
    TextScreen state = text_screen;
    stack[MAX_WINDOWS] = window(40, 12, 20, 5, "^Too many");
    EXPECT_FALSE(open_window(&stack[MAX_WINDOWS]));
    EXPECT_EQ(window_depth(), MAX_WINDOWS);
    EXPECT_EQ(screen_now().cells, full);
    EXPECT_TRUE(output_state_is(state));
    for (int i = MAX_WINDOWS - 1; i >= 0; --i) {
        close_window();
        ASSERT_EQ(screen_now().cells, screens[i]) << i;
    }
    EXPECT_EQ(screen_now().cells, empty);
}

// A full window covers 80 * 25 cells of 2 bytes, 4000 in all. The save buffer and the first window
// use 8000 of the 8192 bytes, and the 192 left cannot hold a second.
TEST_F(WindowsTest, OpenFailsWithoutMemoryAndChangesNothing)
{
    fill_screen_pattern();
    std::string before = screen_now().cells;
    limit_far_heap(8 * 1024);              // room for the screen save buffer and one full window
    TextWindow big = window(0, 0, 80, 25); // 4000 bytes: fits
    TextWindow second = window(0, 0, 80, 25);
    ASSERT_TRUE(open_window(&big));
    EXPECT_FALSE(open_window(&second));
    EXPECT_EQ(window_depth(), 1);
    close_window();
    EXPECT_EQ(screen_now().cells, before);
}

TEST_F(WindowsTest, AWindowOnTopKeepsTheOutputStateOfTheOneBelow)
{
    TextWindow below = window(0, 0, 80, 25);
    ASSERT_TRUE(open_window(&below));
    set_view(10, 4, 30, 6);
    goto_xy(7, 3);
    set_text_attr(0x70);
    text_screen.fill_char = 0xB1;
    text_screen.fill_attr = 0x08;
    // Copied after the last change to the lower window's state and before the prompt opens, so it
    // differs from what opening that window had set.
    TextScreen state = text_screen;

    TextWindow prompt = window(31, 11, 16, 5, "^Hardware error");
    ASSERT_TRUE(open_window(&prompt));
    set_view(5, 1, 6, 3);
    set_text_attr(0x1E);
    put_text("Ignore\n\rRetry");
    close_window();

    EXPECT_TRUE(output_state_is(state));
    close_window();
}

// Offsets count from the window's outer corner, not from its inside: 5 + 2 = 7 and 3 + 1 = 4.
// Right and bottom are the last cells in the view, 7 + 4 - 1 = 10 and 4 + 2 - 1 = 5. The cursor
// goes to the view's corner.
TEST_F(WindowsTest, SetViewIsRelativeToTheTopWindowsCorner)
{
    TextWindow w = window(5, 3, 40, 10);
    ASSERT_TRUE(open_window(&w));
    set_view(2, 1, 4, 2);
    EXPECT_EQ(text_screen.view_left, 7);
    EXPECT_EQ(text_screen.view_top, 4);
    EXPECT_EQ(text_screen.view_right, 10);
    EXPECT_EQ(text_screen.view_bottom, 5);
    EXPECT_EQ(text_screen.cursor_x, 7);
    EXPECT_EQ(text_screen.cursor_y, 4);
    close_window();
}

// Unlike close_window, pop_view leaves the text attribute alone, so 0x4E set in between stays. The
// view's bottom is again 4 + 5 - 1 = 8 and the cursor is at 3 + 2 and 4 + 1.
TEST_F(WindowsTest, PushAndPopViewKeepViewAndCursorButNotTheAttribute)
{
    set_view_abs(3, 4, 10, 5);
    goto_xy(2, 1);
    push_view();
    set_view_abs(0, 0, 80, 25);
    set_text_attr(0x4E);
    pop_view();
    EXPECT_EQ(text_screen.view_left, 3);
    EXPECT_EQ(text_screen.view_bottom, 8);
    EXPECT_EQ(text_screen.cursor_x, 5);
    EXPECT_EQ(text_screen.cursor_y, 5);
    EXPECT_EQ(text_attr(), 0x4E);
}

} // namespace
