// The PIC panel's keys: panel codes, walking the tree, marks, debug info.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/panel_codes.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

using PicKeysTest = PicPanelTest;

TEST_F(PicKeysTest, PanelCodesAndGlobalKeys)
{
    draw_pic_panel();
    struct Case {
        int key, code;
    } cases[] = {{KEY_TAB, 2},  {KEY_RIGHT, 2}, {KEY_SHIFT_TAB, 3}, {KEY_LEFT, 3}, {KEY_ESC, 27},
                 {KEY_F9, 323}, {KEY_F10, 324}, {'x', 0},           {0, 0},        {KEY_F6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.key), c.code) << c.key;
    }
}

TEST_F(PicKeysTest, RunKeepsCursorAndMarksBetweenVisits)
{
    write_file("a.gif", "x");
    write_file("b.gif", "x");
    write_file("c.gif", "x");
    make_dir("DIR");
    draw_pic_panel();
    // Ins on the directory is refused, then marks a.gif and c.gif.
    headless_keys({KEY_INS, KEY_DOWN, KEY_INS, KEY_DOWN, KEY_INS, KEY_TAB});
    EXPECT_EQ(run_pic_panel(), PANEL_MIV);
    EXPECT_EQ(marks(), (std::vector<int>{2, 1, 0, 1}));
    EXPECT_EQ(pic_list.cursor, 3);
    // The panel comes back where it was left, the row's colour tells the mark.
    headless_keys({KEY_LEFT});
    EXPECT_EQ(run_pic_panel(), PANEL_GROUP);
    EXPECT_EQ(pic_list.cursor, 3);
    EXPECT_EQ(headless_attr(2, 5 + 3), 0x7F);
    EXPECT_EQ(headless_attr(2, 5 + 1), 0x0F);
    EXPECT_EQ(headless_attr(2, 5 + 2), 0x07);
    EXPECT_EQ(headless_char(1, 1), 0xDA); // the frame is inactive again
}

TEST_F(PicKeysTest, SelectAllAndNoneLeaveDirectories)
{
    make_dir("DIR");
    write_file("a.gif", "x");
    write_file("b.jpg", "x");
    draw_pic_panel();
    press(KEY_F4);
    EXPECT_EQ(marks(), (std::vector<int>{2, 1, 1}));
    press(KEY_F5);
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 0}));
}

TEST_F(PicKeysTest, EnterWalksIntoDirectoriesAndBack)
{
    make_dir("PICS/SUB");
    write_file("PICS/a.gif", "x");
    draw_pic_panel();
    ASSERT_EQ(names(), (std::vector<std::string>{"PICS"}));
    press(KEY_ENTER);
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "SUB", "a.gif"}));
    EXPECT_STREQ(start_dir_name, "PICS");
    EXPECT_EQ(headless_text(2, 2, 20, 1), "C:\\PICS             ");
    move_to(1);
    press(KEY_ENTER);
    EXPECT_STREQ(start_dir_name, "SUB");
    EXPECT_EQ(pic_list.cursor, 0);
    press(KEY_ENTER); // ".." back to PICS, on SUB
    EXPECT_EQ(pic_list.cursor, 1);
    EXPECT_EQ(pic_list.top, 0);
    EXPECT_STREQ(start_dir_name, "PICS");
    move_to(0);
    press(KEY_ENTER); // ".." back to the root, on PICS
    EXPECT_EQ(pic_list.cursor, 0);
    EXPECT_STREQ(start_dir_name, "");
    EXPECT_EQ(headless_text(2, 2, 20, 1), "C:\\                 ");
}

// A directory whose search finds nothing still offers "..": one that may not
// be read, or one removed from elsewhere while the panel is in it. A root
// that cannot be read has no way up to offer.
TEST_F(PicKeysTest, ADirectoryThatCannotBeListedStillOffersTheWayUp)
{
    make_dir("GONE");
    make_dir("LOCKED");
    write_file("LOCKED/a.gif", "x");
    draw_pic_panel();
    ASSERT_EQ(names(), (std::vector<std::string>{"GONE", "LOCKED"}));

    press(KEY_ENTER);
    std::filesystem::remove(host("GONE"));
    list_pics(); // as F2 to the same drive does
    EXPECT_EQ(names(), (std::vector<std::string>{".."}));
    press(KEY_ENTER);
    EXPECT_EQ(names(), (std::vector<std::string>{"LOCKED"}));

    dos_inject_fault(DosFault{"LOCKED", DosOp::FIND, EACCES, 0, -1, 0});
    press(KEY_ENTER);
    EXPECT_EQ(names(), (std::vector<std::string>{".."}));
    EXPECT_EQ(headless_text(2, 2, 20, 1), "C:\\LOCKED           ");
    press(KEY_ENTER);
    EXPECT_EQ(names(), (std::vector<std::string>{"LOCKED"}));

    dos_clear_faults();
    dos_inject_fault(DosFault{"", DosOp::FIND, EACCES, 0, -1, 0});
    list_pics();
    EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(PicKeysTest, DirectoryLeftFarDownIsOnTheLastVisibleRow)
{
    for (int i = 0; i < 40; ++i) {
        char name[16];
        snprintf(name, sizeof name, "UP/S%02d", i);
        make_dir(name);
    }
    struct Case {
        const char* left;
        int cursor, top;
    } cases[] = {{"S03", 4, 0}, {"S16", 17, 0}, {"S17", 18, 1}, {"S30", 31, 14}, {"S39", 40, 23}};
    for (const Case& c : cases) {
        dos_set_current_host_dir(host(std::string("UP/") + c.left).string());
        snprintf(start_dir_name, sizeof start_dir_name, "%s", c.left);
        draw_pic_panel();
        press(KEY_ENTER);
        EXPECT_EQ(pic_list.cursor, c.cursor) << c.left;
        EXPECT_EQ(pic_list.top, c.top) << c.left;
        EXPECT_STREQ(pic_entry(pic_list.cursor).name, c.left);
    }
}

TEST_F(PicKeysTest, EnterOnAnEmptyListDoesNothing)
{
    draw_pic_panel();
    EXPECT_EQ(press(KEY_ENTER), 0);
    EXPECT_EQ(press(KEY_F3), 0);
    EXPECT_EQ(pic_list.count, 0);
}

TEST_F(PicKeysTest, DebugInfoShowsBothHeaps)
{
    draw_pic_panel();
    // The far figure is the one while the box (and its saved screen) is up.
    std::string screen;
    unsigned long far_left = 0;
    headless_on_wait([&] {
        screen = headless_screen();
        far_left = far_core_left();
        headless_key(KEY_ESC);
    });
    press(KEY_ALT_F2);
    char core[40], far[40];
    snprintf(core, sizeof core, "coreleft   : %u", unsigned(near_core_left()));
    snprintf(far, sizeof far, "farcoreleft: %lu", far_left);
    EXPECT_NE(screen.find("Debug info"), std::string::npos) << screen;
    EXPECT_NE(screen.find(core), std::string::npos) << screen;
    EXPECT_NE(screen.find(far), std::string::npos) << screen;
    // The title is not centred: it follows the box's corner.
    EXPECT_NE(screen.find("┌Debug info─"), std::string::npos) << screen;
    EXPECT_EQ(headless_screen().find("Debug info"), std::string::npos);
}

} // namespace
