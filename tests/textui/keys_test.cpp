/*
 * Feeds key presses to the keyboard routines and checks the codes they return and the line editor
 * built on them. Keys are queued before the call, so a routine works through them without a real
 * keyboard. The editor tests also check the screen and cursor, the latter from inside a key wait,
 * because the cursor is hidden again by the time the call returns.
 */
#include "platform/keyboard.h"
#include "platform/video.h"
#include "textui/keys.h"
#include "textui_fixture.h"
#include <cstring>
#include <vector>

namespace {

using KeysTest = TextUiTest;

TEST_F(KeysTest, ReadKeyGivesTheCharacterOrTwoHundredFiftySixPlusTheScanCode)
{
    // The high byte is the scan code and the low byte the character. A low byte of 0, or 0xE0 with
    // the same meaning, gives 256 plus the scan code: 0x3B00 becomes 315, and 0x00E0 becomes 256
    // because its scan code is 0.
    const struct {
        uint16_t bios_word;
        int code;
    } cases[] = {
        {0x1E61, 'a'},           {0x011B, KEY_ESC},       {0x1C0D, KEY_ENTER},
        {0x0E08, KEY_BACKSPACE}, {0x3B00, KEY_F1},        {0x4400, KEY_F10},
        {0x4800, KEY_UP},        {0x48E0, KEY_UP}, // the separate cursor block
        {0x52E0, KEY_INS},       {0x0F00, KEY_SHIFT_TAB}, {0x6900, KEY_ALT_F2},
        {0x9B00, KEY_ALT_LEFT},  {0x0082, 0x82},          {0x00E0, 256},
    };
    for (const auto& c : cases) {
        keyboard_push(c.bios_word);
        EXPECT_EQ(read_key(), c.code) << std::hex << c.bios_word;
    }
}

TEST_F(KeysTest, KeyWaitingDoesNotTakeTheKey)
{
    EXPECT_FALSE(key_waiting());
    headless_key(KEY_F9);
    EXPECT_TRUE(key_waiting());
    // Asking twice shows that the first question left the key in the queue.
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), KEY_F9);
    EXPECT_FALSE(key_waiting());
}

TEST_F(KeysTest, WaitKeyTakesOneKey)
{
    headless_keys({'a', 'b'});
    wait_key();
    EXPECT_EQ(read_key(), 'b');
}

struct EditCase {
    const char* name;
    std::vector<int> keys;
    int max_length;
    bool result;
    const char* text;
};

TEST_F(KeysTest, EditLineTakesAcceptedCharactersUpToTheMaximum)
{
    // Each list ends with ENTER or ESC, since nothing else finishes the edit. Characters beyond
    // the maximum are dropped, not stored: with a maximum of 4, a to f leave abcd, and one
    // backspace gives abc.
    const EditCase cases[] = {
        {"typed text", {'a', 'b', 'c', KEY_ENTER}, 8, true, "abc"},
        {"extra characters ignored", {'a', 'b', 'c', 'd', 'e', 'f', KEY_ENTER}, 4, true, "abcd"},
        {"backspace after the maximum",
         {'a', 'b', 'c', 'd', 'e', 'f', KEY_BACKSPACE, KEY_ENTER},
         4,
         true,
         "abc"},
        {"enter on an empty field", {KEY_ENTER}, 6, true, ""},
        {"escape keeps the buffer", {'x', 'y', KEY_ESC}, 6, false, "OLD"},
        {"backspace on an empty field", {KEY_BACKSPACE, 'q', KEY_ENTER}, 6, true, "q"},
        {"function and cursor keys never inserted",
         // Their scan codes are those of 'H', 'P', 'R', ';', 'i', '{'.
         {KEY_UP, KEY_DOWN, KEY_INS, KEY_F1, KEY_ALT_F2, KEY_ALT_RIGHT, 'z', KEY_ENTER},
         6,
         true,
         "z"},
        {"accented letters taken, other high codes not",
         {0x97, 0x8A, 0x82, 0x85, 0x95, 0x8D, 0x80, 0xE1, 0x7F, KEY_TAB, KEY_ENTER},
         10,
         true,
         "\x97\x8A\x82\x85\x95\x8D"},
        {"space and tilde are the ends of the plain range", {' ', '~', KEY_ENTER}, 6, true, " ~"},
        {"maximum of one", {'a', 'b', KEY_ENTER}, 1, true, "a"},
    };
    for (const EditCase& c : cases) {
        char buffer[81];
        // The old text tells the outcomes apart: ENTER on an empty field replaces it with nothing,
        // while ESC leaves it alone.
        std::strcpy(buffer, "OLD");
        for (int key : c.keys) {
            headless_key(key);
        }
        EXPECT_EQ(edit_line(buffer, 2, 1, c.max_length), c.result) << c.name;
        EXPECT_STREQ(buffer, c.text) << c.name;
        // A key left in the queue would be taken by the next case.
        EXPECT_TRUE(keyboard_empty()) << c.name;
        EXPECT_EQ(video.cursor_shape, 0x2000) << c.name; // hidden again
    }
}

TEST_F(KeysTest, EditLineShowsTheFieldStartingEmptyWithTheCursorAtTheEnd)
{
    fill_screen_pattern();
    // The pattern is kept so that the cell just past the field can be compared with its old
    // content.
    std::string before = screen_now().cells;
    // Field positions count from the view's corner, so column 2, row 1 lands at column 12, row 6
    // of the screen.
    set_view_abs(10, 5, 40, 3);
    set_text_attr(0x4E);
    // Eight characters and the terminator fill the buffer exactly, matching the maximum of 8 given
    // below.
    char buffer[9] = "previous";
    headless_keys({'a', 'b'});
    std::string field;
    int cursor_col = -1;
    uint16_t shape = 0;
    headless_on_wait([&] {
        // The two queued keys are taken without a wait, so the first wait finds ab on the screen;
        // the test for empty keeps that first view.
        if (field.empty()) {
            field = headless_text(12, 6, 8, 1);
            cursor_col = video.cursor_col;
            shape = video.cursor_shape;
            headless_key(KEY_ENTER);
        }
    });
    EXPECT_TRUE(edit_line(buffer, 2, 1, 8));
    EXPECT_EQ(field, "ab      ");
    EXPECT_EQ(headless_attr(19, 6), 0x4E); // the padding is in the text attribute
    // The field covers columns 12 to 19, so column 20 must be untouched.
    EXPECT_EQ(headless_char(20, 6), uint8_t(before[size_t(6 * 80 + 20) * 2]));
    // Two characters after column 12 put the cursor at 14.
    EXPECT_EQ(cursor_col, 14);
    EXPECT_EQ(shape, 0x0707);
    EXPECT_STREQ(buffer, "ab");
}

} // namespace
