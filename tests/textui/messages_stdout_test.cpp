/*
 * Covers messages that go to standard output instead of a window: message_box while screen_ready
 * is false, and fatal_error, whose exit arrives here as a HeadlessExit exception.
 */
#include "platform/keyboard.h"
#include "platform/video.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include "textui_fixture.h"

namespace {

using MessagesStdoutTest = TextUiTest;

TEST_F(MessagesStdoutTest, MessageBoxBeforeTheScreenIsReadyPrintsAndWaits)
{
    screen_ready = false;
    fill_screen_pattern();
    std::string before = screen_now().cells;
    headless_take_stdout();
    // Queued first because message_box waits for a key; the empty keyboard afterwards shows that
    // it was read.
    headless_keys({'x'});
    message_box("Not a valid group file");
    EXPECT_EQ(headless_take_stdout(), "Not a valid group file\n");
    EXPECT_TRUE(keyboard_empty());
    EXPECT_EQ(screen_now().cells, before);
}

TEST_F(MessagesStdoutTest, FatalErrorRestoresTextModeShowsTheCursorPrintsAndExits)
{
    text_screen.text_mode_active = false;
    // Drops earlier output, so the comparison below sees the message alone.
    headless_take_stdout();
    try {
        fatal_error("Not enough free memory");
        FAIL() << "fatal_error returned";
    } catch (const HeadlessExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(headless_take_stdout(), "Not enough free memory\n");
    EXPECT_TRUE(text_screen.text_mode_active);
    EXPECT_EQ(video.cursor_shape, 0x0707);
}

} // namespace
