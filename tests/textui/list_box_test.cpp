/*
 * Queues keys on the headless keyboard, runs list_box to its end and checks what it returned,
 * which keys its handler received, where the highlight stopped and which cells were drawn. A
 * handler result of 0 keeps the list going and a nonzero one ends it and becomes the result of
 * list_box, so run() puts DONE_KEY after the keys of the test. The handlers leave what they saw in
 * file-level variables, which the tests read once the list has returned. Those variables outlive a
 * run, so SetUp and the loops over cases reset them.
 */
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui_fixture.h"
#include <cstdio>
#include <vector>

namespace {

constexpr int DONE_KEY = KEY_F10; // ends the list in these tests
constexpr int DONE_RESULT = 77;

// What the handler saw, one entry per call.
std::vector<int> received;
// A test sets this to change current, top or count through the pointers, as a handler of the
// program could. While it is null the handler returns 0 and the list goes on.
int (*handler_extra)(int* current, int* top, int* count) = nullptr;

// DONE_KEY is tested before the key is stored, so it never shows up in received and the expected
// lists leave it out.
int recording_handler(int key, int* current, int* top, int* count)
{
    if (key == DONE_KEY) {
        return DONE_RESULT;
    }
    received.push_back(key);
    return handler_extra ? handler_extra(current, top, count) : 0;
}

struct Position {
    int current, top;
};
// Overwritten on each call of position_handler. The last call is the one for DONE_KEY, so after a
// run it holds the position at which the list ended.
Position final_position;

// Notes the position before handing on, so it records what the list passed in and not what
// handler_extra makes of it.
int position_handler(int key, int* current, int* top, int* count)
{
    final_position = {*current, *top};
    return recording_handler(key, current, top, count);
}

// File-level storage, because item_table and the lists built from it hold pointers into these
// texts. "Item 49" with its terminator takes 8 of the 12 bytes.
char item_texts[50][12];
const char* item_table[50];

class ListBoxTest : public TextUiTest {
  protected:
    void SetUp() override
    {
        TextUiTest::SetUp();
        received.clear();
        handler_extra = nullptr;
        for (int i = 0; i < 50; ++i) {
            std::snprintf(item_texts[i], sizeof item_texts[i], "Item %02d", i);
            item_table[i] = item_texts[i];
        }
    }

    // Builds a list at column 2, row 2 with four different colours, so a cell's attribute tells
    // which state it was drawn in. Marks, keys and drawer are left to the tests that need them.
    static ListBox list(int count, int height, int current, int top)
    {
        ListBox l{};
        l.x = 2;
        l.y = 2;
        l.width = 10;
        l.height = int16_t(height);
        l.count = int16_t(count);
        l.current = int16_t(current);
        l.top = int16_t(top);
        l.items = item_table;
        l.handler = position_handler;
        l.normal_colour = 0x07;
        l.current_colour = 0x70;
        l.marked_colour = 0x0F;
        l.marked_current_colour = 0x7F;
        return l;
    }

    // The whole input has to be queued before the call, since list_box returns only when the
    // handler ends it. With an empty vector the list sees DONE_KEY alone, which shows the list as
    // first drawn.
    static int run(const ListBox& l, const std::vector<int>& keys)
    {
        for (int key : keys) {
            headless_key(key);
        }
        headless_key(DONE_KEY);
        return list_box(l);
    }
};

// In want_received a 0 stands for a key the list dealt with itself; a key it passes on appears
// with its own code.
struct MoveCase {
    const char* name;
    int count, height, current, top;
    std::vector<int> keys;
    int want_current, want_top;
    std::vector<int> want_received;
};

// PgDn adds the height to current: 0, 18, 36, with top limited to 50 - 18 = 32. From 36 the sum 54
// passes the last item, so current stops at 49 and the key is passed on although the highlight
// moved. PgUp does the same on reaching item 0, even when 18 - 18 lands there exactly. Down from
// 17 with top 0 leaves the last visible row, so top becomes 1.
TEST_F(ListBoxTest, MovementKeysAndWhatTheHandlerReceives)
{
    const MoveCase cases[] = {
        {"PgDn from the first item", 50, 18, 0, 0, {KEY_PGDN}, 18, 18, {0}},
        {"PgDn twice: top limited", 50, 18, 0, 0, {KEY_PGDN, KEY_PGDN}, 36, 32, {0, 0}},
        {"PgDn near the end is passed on", 50, 18, 36, 32, {KEY_PGDN}, 49, 32, {KEY_PGDN}},
        {"PgUp on the first page is passed on", 50, 18, 10, 0, {KEY_PGUP}, 0, 0, {KEY_PGUP}},
        {"PgUp at exactly one page is passed on", 50, 18, 18, 1, {KEY_PGUP}, 0, 0, {KEY_PGUP}},
        {"PgUp further down", 50, 18, 30, 20, {KEY_PGUP}, 12, 12, {0}},
        {"Down scrolls at the bottom row", 50, 18, 17, 0, {KEY_DOWN}, 18, 1, {0}},
        {"Up scrolls at the top row", 50, 18, 5, 5, {KEY_UP}, 4, 4, {0}},
        {"Up on the first item", 50, 18, 0, 0, {KEY_UP}, 0, 0, {KEY_UP}},
        {"Down on the last item", 50, 18, 49, 32, {KEY_DOWN}, 49, 32, {KEY_DOWN}},
        {"PgDn in a short list", 5, 18, 1, 0, {KEY_PGDN}, 4, 0, {KEY_PGDN}},
        {"other keys reach the handler",
         50,
         18,
         3,
         0,
         {'a', KEY_F1, KEY_ENTER},
         3,
         0,
         {'a', KEY_F1, KEY_ENTER}},
        {"empty list",
         0,
         18,
         0,
         0,
         {KEY_UP, KEY_DOWN, KEY_INS, KEY_PGDN},
         0,
         0,
         {KEY_UP, KEY_DOWN, KEY_INS, KEY_PGDN}},
    };
    for (const MoveCase& c : cases) {
        // SetUp runs once for the test and not once per case, so the record is emptied here.
        received.clear();
        // No case expects -1, so a list that never called its handler fails here instead of
        // passing on the position of the case before.
        final_position = {-1, -1};
        EXPECT_EQ(run(list(c.count, c.height, c.current, c.top), c.keys), DONE_RESULT) << c.name;
        EXPECT_EQ(final_position.current, c.want_current) << c.name;
        EXPECT_EQ(final_position.top, c.want_top) << c.name;
        EXPECT_EQ(received, c.want_received) << c.name;
    }
}

// The marks hold one byte per item: 0 is unmarked, 1 is marked, and 2 is an item that cannot be
// marked.
struct MarkCase {
    const char* name;
    int current, max_marks;
    std::vector<uint8_t> marks_before;
    std::vector<int> keys;
    std::vector<uint8_t> marks_after;
    int want_current;
    std::vector<int> want_received;
};

// A mark that changes moves the highlight down one item, except on the last, and the handler gets
// 0. An Ins that changes nothing leaves the highlight where it is and is passed on. The limit
// stops new marks only: with two of two used, item 2 is refused but item 1 can still be unmarked.
TEST_F(ListBoxTest, InsMarksAndUnmarksAndStepsDown)
{
    const MarkCase cases[] = {
        {"mark", 1, 3, {0, 0, 0, 0}, {KEY_INS}, {0, 1, 0, 0}, 2, {0}},
        {"unmark", 1, 3, {0, 1, 0, 0}, {KEY_INS}, {0, 0, 0, 0}, 2, {0}},
        {"mark the last item: the highlight stays",
         3,
         3,
         {0, 0, 0, 0},
         {KEY_INS},
         {0, 0, 0, 1},
         3,
         {0}},
        {"several in a row",
         0,
         3,
         {0, 0, 0, 0},
         {KEY_INS, KEY_INS, KEY_INS},
         {1, 1, 1, 0},
         3,
         {0, 0, 0}},
        {"max marks reached", 2, 2, {1, 1, 0, 0}, {KEY_INS}, {1, 1, 0, 0}, 2, {KEY_INS}},
        {"unmark with max marks reached", 1, 2, {1, 1, 0, 0}, {KEY_INS}, {1, 0, 0, 0}, 2, {0}},
        {"mark 2 cannot be marked", 2, 3, {0, 0, 2, 0}, {KEY_INS}, {0, 0, 2, 0}, 2, {KEY_INS}},
        {"max marks 0 turns marking off",
         0,
         0,
         {0, 0, 0, 0},
         {KEY_INS},
         {0, 0, 0, 0},
         0,
         {KEY_INS}},
    };
    for (const MarkCase& c : cases) {
        received.clear();
        // The list writes into the array it is given, so each case works on a copy, which has to
        // live until run() returns.
        std::vector<uint8_t> marks = c.marks_before;
        ListBox l = list(int(marks.size()), 18, c.current, 0);
        l.marks = marks.data();
        l.max_marks = int16_t(c.max_marks);
        run(l, c.keys);
        EXPECT_EQ(marks, c.marks_after) << c.name;
        EXPECT_EQ(final_position.current, c.want_current) << c.name;
        EXPECT_EQ(received, c.want_received) << c.name;
    }
}

// Traced: '+' marks item 0 and steps to 1, Up returns to 0, and the second '+' finds it marked and
// is passed on. Then '-' unmarks item 0 and steps to 1, where the next '-' finds no mark and is
// passed on, as is PgDn. That leaves no marks and the highlight on 1.
TEST_F(ListBoxTest, SeparateMarkAndUnmarkKeysAndKeysOfZero)
{
    const ListKeys keys{KEY_UP, KEY_DOWN, 0, 0, '+', '-'};
    std::vector<uint8_t> marks(4, 0);
    ListBox l = list(4, 18, 0, 0);
    l.marks = marks.data();
    l.max_marks = 4;
    l.keys = &keys;
    // '+' on a marked item does nothing; '-' on an unmarked one neither; the
    // PgDn key has no action here.
    run(l, {'+', KEY_UP, '+', '-', '-', KEY_PGDN});
    EXPECT_EQ(marks, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(received, (std::vector<int>{0, 0, '+', 0, '-', KEY_PGDN}));
    EXPECT_EQ(final_position.current, 1);
}

// The view is 6 wide and 4 high for three items, so one text is too long and one row has no item.
// The empty row is still written, in the normal colour.
TEST_F(ListBoxTest, DrawsItemsInTheirColoursAndBlankRowsBelowTheLast)
{
    const char* names[] = {"One", "Two", "Three and more"};
    uint8_t marks[] = {1, 1, 0};
    ListBox l = list(3, 4, 1, 0);
    l.items = names;
    l.marks = marks;
    l.max_marks = 3;
    l.width = 6;
    run(l, {});
    EXPECT_EQ(headless_text(2, 2, 6, 4), "One   \nTwo   \nThree \n      ");
    const int attrs[] = {0x0F, 0x7F, 0x07, 0x07}; // marked, marked current, normal, empty row
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            EXPECT_EQ(headless_attr(2 + col, 2 + row), attrs[row]) << row << "," << col;
        }
    }
    // The seventh character of "Three and more" is an 'a', which would land in column 2 + 6 = 8 if
    // the text ran on.
    EXPECT_NE(headless_char(8, 4), 'a'); // cut at the view's edge
}

// A colour of -1 is one the list was not given, and the want fields hold what it must then draw
// with.
struct ColourCase {
    int text_attr;
    int16_t normal, current, marked, marked_current;
    int want_normal, want_current, want_marked, want_marked_current;
};

// Without a normal colour the text attribute serves. From 0x17 the highlight is 0x71, the two hex
// digits swapped, and the mark is 0x1F, which adds 0x08. In the third case 0x4E has that bit
// already, so marked items look like normal ones.
TEST_F(ListBoxTest, ColourDefaults)
{
    const ColourCase cases[] = {
        {0x00, 0x07, -1, -1, -1, 0x07, 0x70, 0x0F, 0x7F},
        {0x17, -1, -1, -1, -1, 0x17, 0x71, 0x1F, 0x7F},
        {0x00, 0x4E, 0x1E, -1, -1, 0x4E, 0x1E, 0x4E, 0x1E},
        {0x00, 0x07, 0x70, 0x0F, 0x7F, 0x07, 0x70, 0x0F, 0x7F},
    };
    for (const ColourCase& c : cases) {
        // The run before leaves the text attribute at its normal colour, so each case sets view
        // and attribute anew.
        set_view_abs(0, 0, 80, 25);
        set_text_attr(c.text_attr);
        const char* names[] = {"a", "b", "c", "d"};
        uint8_t marks[] = {0, 1, 1, 0};
        ListBox l = list(4, 4, 0, 0);
        l.items = names;
        l.marks = marks;
        l.max_marks = 4;
        l.normal_colour = c.normal;
        l.current_colour = c.current;
        l.marked_colour = c.marked;
        l.marked_current_colour = c.marked_current;
        run(l, {KEY_DOWN}); // current on the marked item 1
        EXPECT_EQ(headless_attr(2, 2), c.want_normal) << c.text_attr;
        EXPECT_EQ(headless_attr(2, 3), c.want_marked_current) << c.text_attr;
        EXPECT_EQ(headless_attr(2, 4), c.want_marked) << c.text_attr;
        // A single run has one highlight, which the first spent on a marked item. This second run
        // puts it on unmarked item 3, drawn in row 2 + 3 = 5.
        l.current = 3;
        run(l, {});
        EXPECT_EQ(headless_attr(2, 5), c.want_current) << c.text_attr;
        EXPECT_EQ(text_attr(), c.want_normal) << c.text_attr;
    }
}

// The rows that showed items before the 'x' must be blanked in the normal colour, or the old texts
// would stay on the screen.
TEST_F(ListBoxTest, AHandlerThatEmptiesTheListGetsAnEmptyListDrawn)
{
    handler_extra = [](int*, int*, int* count) {
        *count = 0;
        return 0;
    };
    ListBox l = list(5, 3, 2, 0);
    run(l, {'x'});
    EXPECT_EQ(headless_text(2, 2, 10, 3),
              std::string(10, ' ') + "\n" + std::string(10, ' ') + "\n" + std::string(10, ' '));
    EXPECT_EQ(headless_attr(2, 2), 0x07);
}

// With top 6 the three rows show indexes 6, 7 and 8, for which the drawer returns items 43, 42 and
// 41. Current 7 is the second of them, so the highlight is in row 3.
TEST_F(ListBoxTest, TheHandlerCanMoveTheListAndUsesADrawer)
{
    handler_extra = [](int* current, int* top, int*) {
        *current = 7;
        *top = 6;
        return 0;
    };
    ListBox l = list(50, 3, 0, 0);
    l.items = nullptr;
    l.drawer = [](int index) { return item_table[49 - index]; };
    run(l, {'x'});
    EXPECT_EQ(headless_text(2, 2, 7, 3), "Item 43\nItem 42\nItem 41");
    EXPECT_EQ(headless_attr(2, 3), 0x70);
}

// The window's corner at 10, 5 plus the list's own 2, 2 gives 12, 7 on the screen.
TEST_F(ListBoxTest, TheListIsPlacedRelativeToTheTopWindow)
{
    TextWindow w = window(10, 5, 30, 10);
    ASSERT_TRUE(open_window(&w));
    ListBox l = list(3, 2, 0, 0);
    run(l, {});
    EXPECT_EQ(headless_text(12, 7, 7, 2), "Item 00\nItem 01");
    close_window();
}

} // namespace
