/*
 * Checks the boxes of message_box and choose: where they stand, how they look, which result the
 * keys give and what is left when they close. Layout tests go through shown_by, which keeps the
 * screen as it was at the first wait for a key, because the box is gone again once the call
 * returns. Result tests queue their keys and look at the return value. Many tests first fill the
 * screen with a pattern and compare the cells afterwards, so a cell that was not put back shows
 * up.
 */
#include "platform/keyboard.h"
#include "platform/video.h"
#include "support/screen.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui_fixture.h"
#include <functional>
#include <vector>

namespace {

using MessagesTest = TextUiTest;

// The screen as `show` left it when it first waited for a key; `key`
// answers that wait.
Screen shown_by(int key, const std::function<void()>& show)
{
    std::vector<Screen> screens;
    keep_screens(screens, {key});
    show();
    // The vector given to keep_screens is local, so no wait callback may stay set after this
    // function.
    headless_on_wait(nullptr);
    EXPECT_FALSE(screens.empty()) << "nothing waited for a key";
    // EXPECT_FALSE does not stop the test, so without a kept screen the present one is returned
    // instead of indexing an empty vector.
    return screens.empty() ? screen_now() : screens[0];
}

struct BoxCase {
    const char* message;
    int x, width;
};

// The width is the message length plus 4, but at least 12, and the box is centred in 80 columns: 9
// characters give 13 and x = 67 / 2 = 33. "Hi" would need only 6 and gets 12.
TEST_F(MessagesTest, MessageBoxGeometry)
{
    const BoxCase cases[] = {
        {"Can't write setup file", 27, 26},
        {"Hi", 34, 12},
        {"12345678", 34, 12},
        {"123456789", 33, 13},
    };
    for (const BoxCase& c : cases) {
        fill_screen_pattern();
        std::string before = screen_now().cells;
        Screen shown = shown_by(' ', [&] { message_box(c.message); });
        // The 6 counts "Error" and the caret that centres it. For width 26 the title starts 21 / 2
        // = 10 columns from the corner, at 37.
        int title = c.x + (c.width - 6 + 1) / 2;
        EXPECT_EQ(shown.chars(c.x, 11, 1), "\xDA") << c.message;
        EXPECT_EQ(shown.chars(c.x + c.width - 1, 13, 1), "\xD9") << c.message;
        EXPECT_EQ(shown.chars(title, 11, 5), "Error") << c.message;
        EXPECT_EQ(shown.chars(c.x, 13, 10), "\xC0Hit a key") << c.message;
        EXPECT_EQ(shown.chars(c.x + 1, 12, int(strlen(c.message)) + 1),
                  std::string(" ") + c.message)
            << c.message;
        EXPECT_EQ(shown.attr(c.x + 2, 12), 0x4E) << c.message;
        // The last cell inside the frame lies past the text, so it shows the fill attribute and
        // not the text attribute.
        EXPECT_EQ(shown.attr(c.x + c.width - 2, 12), 0x44) << c.message;
        EXPECT_EQ(shown.attr(c.x, 11), 0x47) << c.message;
        EXPECT_EQ(shown.attr(title, 11), 0x47) << c.message;
        EXPECT_EQ(screen_now().cells, before) << c.message;
        EXPECT_EQ(window_depth(), 0) << c.message;
        EXPECT_TRUE(keyboard_empty()) << c.message;
    }
}

// Going back to text mode clears the screen, so the pattern must be gone from the top row while
// the box is up.
TEST_F(MessagesTest, MessageBoxOverGraphicsReturnsToTextModeFirst)
{
    fill_screen_pattern();
    text_screen.text_mode_active = false;
    Screen shown = shown_by(KEY_ESC, [] { message_box("Bad picture"); });
    EXPECT_TRUE(text_screen.text_mode_active);
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(video.bios_mode, 3);
    // The box stands on an empty screen.
    EXPECT_EQ(shown.chars(0, 0, 80), std::string(80, ' '));
    EXPECT_EQ(shown.chars(33, 12, 12), " Bad picture");
}

// With MAX_WINDOWS windows open neither call gets a window of its own. Closing one regardless
// would take the top window of the stack, which the depth and the cells would show. The result of
// choose is then 0, the same as for ESC.
TEST_F(MessagesTest, MessageBoxAndChooseDoNotCloseAWindowTheyCouldNotOpen)
{
    TextWindow stack[MAX_WINDOWS];
    for (int i = 0; i < MAX_WINDOWS; ++i) {
        stack[i] = window(0, 0, 10, 5);
        ASSERT_TRUE(open_window(&stack[i]));
    }
    std::string full = screen_now().cells;
    headless_keys({KEY_ENTER});
    message_box("Lost");
    EXPECT_EQ(choose("Confirm exit?", " Yes / No  /", 0), 0);
    EXPECT_EQ(window_depth(), MAX_WINDOWS);
    EXPECT_EQ(screen_now().cells, full);
    for (int i = 0; i < MAX_WINDOWS; ++i) {
        close_window();
    }
}

// Here column is counted from the window's corner, and choice_width is the width of the widest
// choice, to which the rows are padded.
struct ChooseGeometry {
    const char* question;
    const char* choices;
    int x, y, width, height, column, choice_width;
    std::vector<std::string> rows;
};

// The height is the number of choices plus 2 for the frame. The width is the longer of question
// and widest choice, plus 2: 13 + 2 = 15 for "Confirm exit?", 17 + 2 = 19 for the last case. The
// choices are centred in it, (15 - 5) / 2 = 5.
TEST_F(MessagesTest, ChooseGeometry)
{
    const ChooseGeometry cases[] = {
        {"Confirm exit?", " Yes / No  /", 31, 11, 15, 4, 5, 5, {" Yes ", " No  "}},
        {"Hardware error",
         "Ignore/Retry/Fail/",
         31,
         11,
         16,
         5,
         5,
         6,
         {"Ignore", "Retry ", "Fail  "}},
        {"Delete A.GIF?", " Yes / No/ All/", 31, 11, 15, 5, 5, 5, {" Yes ", " No  ", " All "}},
        // Choices wider than the question; text after the last "/" is ignored.
        {"Go?",
         " Choose this one / Or that/ignored",
         30,
         11,
         19,
         4,
         1,
         17,
         {" Choose this one ", " Or that         "}},
    };
    for (const ChooseGeometry& c : cases) {
        fill_screen_pattern();
        std::string before = screen_now().cells;
        Screen shown = shown_by(
            KEY_ESC, [&] { EXPECT_EQ(choose(c.question, c.choices, 0), 0) << c.question; });
        EXPECT_EQ(shown.chars(c.x, c.y, 1), "\xDA") << c.question;
        EXPECT_EQ(shown.chars(c.x + c.width - 1, c.y + c.height - 1, 1), "\xD9") << c.question;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            int y = c.y + 1 + int(i);
            EXPECT_EQ(shown.chars(c.x + c.column, y, c.choice_width), c.rows[i])
                << c.question << " row " << i;
            int want = i == 0 ? 0x1E : 0x4E;
            EXPECT_EQ(shown.attr(c.x + c.column, y), want) << c.question << " row " << i;
            EXPECT_EQ(shown.attr(c.x + c.column + c.choice_width - 1, y), want) << c.question;
            // The highlight must stop at the end of the padded choice; the next cell is already
            // back to 0x47.
            EXPECT_EQ(shown.attr(c.x + c.column + c.choice_width, y), 0x47) << c.question;
        }
        // At column 1 the choices touch the frame, so there is no fill to look at.
        if (c.column > 1) {
            EXPECT_EQ(shown.attr(c.x + 1, c.y + 1), 0x47) << c.question; // the fill
        }
        EXPECT_EQ(screen_now().cells, before) << c.question;
        EXPECT_EQ(window_depth(), 0) << c.question;
    }
}

TEST_F(MessagesTest, ChooseTitleIsTheCentredQuestion)
{
    // The caret counts towards the width, 15 + 2 = 17, but is not drawn, which leaves one line
    // character between the question and the right corner.
    Screen shown = shown_by(KEY_ENTER, [] { choose("^Hardware error", "Ignore/Retry/Fail/", 0); });
    // The caret centres: (17 - 15 + 1) / 2 = 1 from the window's corner at 31.
    EXPECT_EQ(shown.chars(30, 11, 17), "\xDAHardware error\xC4\xBF");
}

// The choice to start on counts from 0 and the result from 1, as 0 is what ESC returns.
struct ChooseKeys {
    const char* choices;
    int initial;
    std::vector<int> keys;
    int result;
};

// Up on the first choice and Down on the last do nothing, and keys without a meaning are skipped.
// In the last case eleven Downs stop at choice 10, since the eleventh is not offered.
TEST_F(MessagesTest, ChooseKeys)
{
    const ChooseKeys cases[] = {
        {" Yes / No  /", 0, {KEY_ENTER}, 1},
        {" Yes / No  /", 0, {KEY_DOWN, KEY_ENTER}, 2},
        {" Yes / No  /", 0, {KEY_ESC}, 0},
        {" Yes / No  /", 0, {KEY_UP, KEY_ENTER}, 1},
        {" Yes / No  /", 0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 2},
        {" Yes / No  /", 0, {'y', KEY_TAB, KEY_PGDN, KEY_ENTER}, 1},
        {" Yes / No  /", 1, {KEY_ENTER}, 2},
        {"Ignore/Retry/Fail/", 0, {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER}, 2},
        {"1/2/3/4/5/6/7/8/9/10/11/",
         0,
         {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN, KEY_DOWN, KEY_ENTER},
         10},
    };
    for (const ChooseKeys& c : cases) {
        for (int key : c.keys) {
            headless_key(key);
        }
        EXPECT_EQ(choose("Question?", c.choices, c.initial), c.result) << c.choices;
        // Each case queues exactly the keys choose should read; one left over would answer the
        // next case.
        EXPECT_TRUE(keyboard_empty()) << c.choices;
        EXPECT_EQ(window_depth(), 0);
    }
}

TEST_F(MessagesTest, ElevenChoicesGiveTenRows)
{
    Screen shown = shown_by(KEY_ESC, [] { choose("Pick", "1/2/3/4/5/6/7/8/9/10/11/", 0); });
    // n = 10: height 12 at y = (25 - 10) / 2 = 7; M = 2, T = 6: x = (80 - 6 - 2) / 2 = 36.
    EXPECT_EQ(shown.chars(36, 7, 1), "\xDA");
    EXPECT_EQ(shown.chars(36, 18, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(shown.chars(38, 17, 2), "10");
}

TEST_F(MessagesTest, ChooseOverAnotherWindowKeepsItsOutputState)
{
    TextWindow below = window(0, 0, 80, 25);
    ASSERT_TRUE(open_window(&below));
    set_view(3, 3, 20, 5);
    goto_xy(4, 2);
    set_text_attr(0x0E);
    // A copy taken after the view, cursor and attribute were changed, so a box that restored the
    // window's opening state instead would be noticed.
    TextScreen state = text_screen;
    headless_keys({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(choose("Hardware error", "Ignore/Retry/Fail/", 0), 2);
    EXPECT_TRUE(output_state_is(state));
    close_window();
}

} // namespace
