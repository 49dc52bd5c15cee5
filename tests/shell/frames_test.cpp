/*
 * Checks dialogs and frames by reading characters and attributes back from a headless text screen.
 * The fixture opens one window over all 80 x 25 cells and turns the help frame on, so each test
 * starts at window depth 1. Dialogs stack above that window, and the help frame's corner at (60,
 * 1) tells whether one is open: single lines while it is, double once the last has closed.
 */
#include "host/headless.h"
#include "platform/memory.h"
#include "setup/setup_dialog.h"
#include "setup/setup_options.h"
#include "shell/main_loop.h"
#include "support/machine.h"
#include "targa/targa.h"
#include "textui/dialog.h"
#include "textui/frames.h"
#include "textui/text_screen.h"
#include <cstring>
#include <deque>

namespace {

class DialogTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        start_text_ui();
        reset_dialogs();
        open(0, 0, 80, 25);
        set_help_frame(true);
    }
    // Windows stay in place while open, so they live in a deque.
    void open(int x, int y, int width, int height)
    {
        TextWindow& w = windows.emplace_back();
        w.x = int16_t(x);
        w.y = int16_t(y);
        w.width = int16_t(width);
        w.height = int16_t(height);
        w.fill_char = ' ';
        w.fill_attr = 0x08;
        w.frame_style = FRAME_DOUBLE;
        ASSERT_TRUE(open_window(&w));
    }
    std::deque<TextWindow> windows;
};

// The centre is rounded down: 37 x 9 starts at column (80 - 37) / 2 = 21 and row (25 - 9) / 2 = 8,
// and so ends at 57, 16. The caret in the title is not drawn.
TEST_F(DialogTest, DialogIsCentredAndRedAndClosingBringsTheHelpFrameBack)
{
    ASSERT_TRUE(open_dialog(37, 9, "^Title", "bottom"));
    EXPECT_EQ(window_depth(), 2);
    EXPECT_EQ(headless_char(60, 1), 0xDA);
    EXPECT_EQ(headless_char(21, 8), 0xDA);
    EXPECT_EQ(headless_char(57, 16), 0xD9);
    EXPECT_EQ(headless_attr(21, 8), 0x47);
    EXPECT_EQ(headless_attr(30, 12), 0x44);
    EXPECT_EQ(text_attr(), 0x4E);
    EXPECT_EQ(headless_text(36, 8, 7, 1), "─Title─");
    EXPECT_EQ(headless_text(22, 16, 6, 1), "bottom");
    close_dialog();
    EXPECT_EQ(window_depth(), 1);
    EXPECT_EQ(headless_char(60, 1), 0xC9);
    EXPECT_EQ(headless_char(21, 8), ' ');
    // A second close has no dialog to close and leaves the background.
    close_dialog();
    EXPECT_EQ(window_depth(), 1);
}

// With the window stack full the dialog cannot open, and the close that follows must not take away
// a window that belongs to someone else.
TEST_F(DialogTest, FailedOpenLeavesTheWindowBelowToItsOwner)
{
    while (window_depth() < MAX_WINDOWS) {
        open(0, 0, 3, 3);
    }
    // Two bytes for each cell, character and attribute, so a change of colour alone is noticed
    // too.
    uint8_t before[80 * 25 * 2];
    std::memcpy(before, far_ptr(TEXT_SCREEN_SEG), sizeof before);
    EXPECT_FALSE(open_dialog(24, 3, "Targa output filename?", ""));
    close_dialog();
    EXPECT_EQ(window_depth(), MAX_WINDOWS);
    EXPECT_EQ(std::memcmp(before, far_ptr(TEXT_SCREEN_SEG), sizeof before), 0);

    // The two dialogs of the shell give up without reading a key.
    snprintf(targa_prefix, sizeof targa_prefix, "vl");
    ask_targa_prefix();
    EXPECT_STREQ(targa_prefix, "vl");
    setup = SetupOptions{1, 1, 1, 2, 1, 1, 1};
    setup_dialog();
    EXPECT_EQ(setup.keep_aspect, 2);
    EXPECT_EQ(window_depth(), MAX_WINDOWS);
    EXPECT_EQ(headless_waits(), 0);
}

// The inner dialog starts at row 11, below the outer title in row 10. Closing it must leave the
// help frame single, as the outer one is still open.
TEST_F(DialogTest, DialogOverADialogClosesInOrder)
{
    ASSERT_TRUE(open_dialog(30, 5, "^Outer", ""));
    ASSERT_TRUE(open_dialog(20, 3, "^Inner", ""));
    EXPECT_EQ(window_depth(), 3);
    close_dialog();
    EXPECT_EQ(window_depth(), 2);
    EXPECT_EQ(headless_char(60, 1), 0xDA); // still a dialog open
    EXPECT_EQ(headless_text(37, 10, 5, 1), "Outer");
    close_dialog();
    EXPECT_EQ(window_depth(), 1);
    EXPECT_EQ(headless_char(60, 1), 0xC9);
}

// The top window lies at 0, 0, so its coordinates equal those of the screen here.
TEST_F(DialogTest, PanelFramesAreRelativeToTheTopWindow)
{
    draw_panel_frame(true, 1, 1, 4, 3);
    EXPECT_EQ(headless_text(1, 1, 4, 3), "╔══╗\n║  ║\n╚══╝");
    EXPECT_EQ(headless_attr(1, 1), 0x07);
    draw_panel_frame(false, 1, 1, 4, 3);
    EXPECT_EQ(headless_text(1, 1, 4, 3), "┌──┐\n│  │\n└──┘");
    EXPECT_EQ(headless_attr(1, 1), 0x08);
    EXPECT_EQ(text_attr(), 0x08);
}

} // namespace
