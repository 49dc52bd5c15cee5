// "Delete PICs": the questions, " All", ESC, failures and the list after.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

class PicDeleteTest : public PicPanelTest {
  protected:
    void SetUp() override
    {
        PicPanelTest::SetUp();
        make_dir("DIR");
        write_file("a.gif", "x");
        write_file("b.gif", "x");
        write_file("c.jpg", "x");
        draw_pic_panel(); // DIR, a.gif, b.gif, c.jpg
    }
    bool exists(const char* name) const { return std::filesystem::exists(host(name)); }
};

// The " No" choice of a two-choice question about a 5-letter name: the window
// is 15 wide at 31, 11; its choices start at column 36 of rows 12 and 13.
TEST_F(PicDeleteTest, OneMarkedAsksYesNoWithNoFirstAndEnterKeepsIt)
{
    pic_list.marks[2] = MARK_ON;
    std::string choices;
    int yes_attr = 0, no_attr = 0;
    headless_on_wait([&] {
        choices = headless_text(31, 11, 15, 4);
        yes_attr = headless_attr(36, 12);
        no_attr = headless_attr(36, 13);
        headless_key(KEY_ENTER);
    });
    press(KEY_F8);
    EXPECT_EQ(choices, "┌Delete b.gif?┐\n"
                       "│     Yes     │\n"
                       "│     No      │\n"
                       "└─────────────┘");
    EXPECT_EQ(yes_attr, 0x4E);
    EXPECT_EQ(no_attr, 0x1E);
    EXPECT_TRUE(exists("b.gif"));
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 1, 0}));
}

TEST_F(PicDeleteTest, NothingMarkedAsksAboutTheCursorAndYesDeletesIt)
{
    move_to(3);
    keep_screens(screens, {KEY_UP, KEY_ENTER});
    press(KEY_F8);
    ASSERT_FALSE(screens.empty());
    EXPECT_TRUE(screens[0].has("Delete c.jpg?"));
    EXPECT_FALSE(screens[0].has("All"));
    EXPECT_FALSE(exists("c.jpg"));
    // The list is read again; the cursor stays on its last row.
    EXPECT_EQ(names(), (std::vector<std::string>{"DIR", "a.gif", "b.gif"}));
    EXPECT_EQ(pic_list.cursor, 2);
}

TEST_F(PicDeleteTest, NothingMarkedOnADirectoryDeletesNothing)
{
    keep_screens(screens, {});
    press(KEY_F8);
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(pic_list.count, 4);
}

TEST_F(PicDeleteTest, AllDeletesTheRestWithoutAsking)
{
    press(KEY_F4);
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    press(KEY_F8);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(screens[0].has(" All"));
    EXPECT_FALSE(exists("a.gif"));
    EXPECT_FALSE(exists("b.gif"));
    EXPECT_FALSE(exists("c.jpg"));
    EXPECT_EQ(names(), (std::vector<std::string>{"DIR"}));
    EXPECT_EQ(pic_list.cursor, 0);
}

TEST_F(PicDeleteTest, EachMarkedPicIsAskedInListOrder)
{
    pic_list.marks[1] = MARK_ON;
    pic_list.marks[3] = MARK_ON;
    keep_screens(screens, {KEY_ENTER, KEY_UP, KEY_ENTER}); // a.gif: No, c.jpg: Yes
    press(KEY_F8);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_TRUE(screens[0].has("Delete a.gif?"));
    EXPECT_TRUE(screens[1].has("Delete c.jpg?"));
    EXPECT_TRUE(exists("a.gif"));
    EXPECT_FALSE(exists("c.jpg"));
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 0})); // the list was read again
}

TEST_F(PicDeleteTest, EscEndsTheCommand)
{
    press(KEY_F4);
    keep_screens(screens, {KEY_ESC});
    press(KEY_F8);
    EXPECT_EQ(screens.size(), 1u);
    EXPECT_TRUE(exists("a.gif") && exists("b.gif") && exists("c.jpg"));
    EXPECT_EQ(marks(), (std::vector<int>{2, 1, 1, 1}));
}

TEST_F(PicDeleteTest, EscTypedDuringTheDeletionsEndsThem)
{
    press(KEY_F4);
    // " All" at the first question, then ESC waiting when a.gif is gone.
    headless_on_wait([] { headless_keys({KEY_DOWN, KEY_ENTER, KEY_ESC}); });
    press(KEY_F8);
    EXPECT_FALSE(exists("a.gif"));
    EXPECT_TRUE(exists("b.gif"));
    EXPECT_TRUE(exists("c.jpg"));
}

// All marked, " All" chosen, and a.gif cannot be deleted: its failure is
// reported; the rest go on unless a "Hardware error" was answered Fail.
TEST_F(PicDeleteTest, AFileThatCannotBeDeletedIsReported)
{
    struct Failure {
        int host_errno;
        std::vector<int> keys;
        std::vector<std::pair<size_t, const char*>> shown; // on the screen of that wait
        bool rest_deleted;
    };
    const Failure failures[] = {
        {EACCES, {KEY_DOWN, KEY_ENTER, KEY_ENTER}, {{2, "Unable to delete a.gif"}}, true},
        // " All"; "Hardware error": Fail; the message box: a key.
        {EIO,
         {KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER},
         {{2, "Hardware error"}, {5, "Unable to delete a.gif"}},
         false},
    };
    for (const Failure& c : failures) {
        SCOPED_TRACE(c.host_errno);
        write_file("b.gif", "x");
        write_file("c.jpg", "x");
        draw_pic_panel();
        screens.clear();
        press(KEY_F4);
        dos_inject_fault(DosFault{"a.gif", DosOp::DELETE, c.host_errno});
        keep_screens(screens, c.keys);
        press(KEY_F8);
        dos_clear_faults();
        ASSERT_EQ(screens.size(), c.keys.size());
        for (auto [wait, text] : c.shown) {
            EXPECT_TRUE(screens[wait].has(text)) << text;
        }
        EXPECT_TRUE(exists("a.gif"));
        EXPECT_EQ(exists("b.gif"), !c.rest_deleted);
        EXPECT_EQ(exists("c.jpg"), !c.rest_deleted);
    }
}

TEST_F(PicDeleteTest, EarlierFailureDoesNotEndTheCommand)
{
    critical_error_flag = 1; // left by some other DOS call
    move_to(1);
    keep_screens(screens, {KEY_UP, KEY_ENTER});
    press(KEY_F8);
    EXPECT_FALSE(exists("a.gif"));
}

// Many deletions far down the list: the cursor and the top land within the
// shorter list, so the cursor's row is on screen.
TEST_F(PicDeleteTest, CursorAndTopStayWithinTheShorterList)
{
    for (int i = 0; i < 40; ++i) {
        char name[16]; // not "p" + std::to_string(...): GCC 12 warns on it at -O3
        snprintf(name, sizeof name, "p%d.gif", 10 + i);
        write_file(name, "x");
    }
    draw_pic_panel(); // DIR, a.gif, b.gif, the 40, c.jpg
    for (int i = 13; i < 43; ++i) {
        pic_list.marks[i] = MARK_ON;
    }
    move_to(43, 26);
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    press(KEY_F8);
    ASSERT_EQ(pic_list.count, 14);
    EXPECT_EQ(pic_list.cursor, 13);
    EXPECT_LE(pic_list.top, pic_list.cursor);
}

// After a deletion the rows are filled: the top is at most count - 18 (not
// below 0) and the cursor's row is on screen.
TEST_F(PicDeleteTest, AfterADeletionTheListFillsItsRows)
{
    struct Case {
        const char* what;
        int first_marked, last_marked;
        int cursor, top;
        int count_after, cursor_after, top_after;
    };
    const Case cases[] = {
        {"the last 20, the cursor on the last", 29, 48, 48, 31, 29, 28, 11},
        {"three above the cursor on the last row", 40, 42, 48, 31, 46, 45, 28},
        {"all but three", 3, 48, 48, 31, 3, 2, 0},
        {"the first few, the cursor at the top", 3, 5, 3, 3, 46, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 45; ++i) {
            char name[16];
            snprintf(name, sizeof name, "g%02d.gif", i);
            write_file(name, "x");
        }
        write_file("c.jpg", "x");
        draw_pic_panel(); // DIR, a.gif, b.gif, the 45, c.jpg: 49
        ASSERT_EQ(pic_list.count, 49);
        for (int i = c.first_marked; i <= c.last_marked; ++i) {
            pic_list.marks[i] = MARK_ON;
        }
        move_to(c.cursor, c.top);
        keep_screens(screens, {KEY_DOWN, KEY_ENTER}); // " All"
        press(KEY_F8);
        EXPECT_EQ(pic_list.count, c.count_after);
        EXPECT_EQ(pic_list.cursor, c.cursor_after);
        EXPECT_EQ(pic_list.top, c.top_after);
    }
}

} // namespace
