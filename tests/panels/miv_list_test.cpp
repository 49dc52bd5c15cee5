// The MIV panel: its rows and title, marking all or none, and what it does
// with no group open.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstring>
#include <filesystem>

class MivListTest : public PanelTest {};

TEST_F(MivListTest, RowsShowNameExtensionAndDisk)
{
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 0);
    MivHeader photo{};
    strcpy(photo.pic_name, "photo.gif");
    strcpy(photo.disk_name, "PICS01");
    MivHeader bare{};
    strcpy(bare.pic_name, "noext");
    strcpy(bare.disk_name, "none");
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    for (const MivHeader& m : {photo, bare}) {
        bytes += std::string(reinterpret_cast<const char*>(&m), sizeof m);
        bytes += std::string(size_t(72) * 54, '\x10');
    }
    reinterpret_cast<GroupHeader*>(bytes.data())->miv_count = 2;
    write_file("eightchr.grp", bytes);
    draw_panels();
    EXPECT_STREQ(miv_row_text(0), "photo    gif\aPICS01      ");
    EXPECT_STREQ(miv_row_text(1), "noext       \anone        ");
    EXPECT_EQ(headless_text(24, 2, 25, 3), "        EIGHTCHR         \n"
                                           "─────────────────────────\n"
                                           "photo    gif•PICS01      ");
    EXPECT_EQ(headless_attr(32, 2), 0x07);
    EXPECT_EQ(headless_attr(24, 3), 0x08);
    EXPECT_EQ(headless_attr(24, 4), 0x70);
    EXPECT_EQ(headless_attr(24, 5), 0x07);
}

TEST_F(MivListTest, SelectAllAndNoneMarkEveryListedMiv)
{
    write_group("g.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    run_miv({KEY_F4});
    EXPECT_EQ(std::vector<int>(miv_marks, miv_marks + 4), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(headless_attr(24, 4), 0x7F);
    EXPECT_EQ(headless_attr(24, 5), 0x0F);
    run_miv({KEY_F5});
    EXPECT_EQ(std::vector<int>(miv_marks, miv_marks + 3), (std::vector<int>{0, 0, 0}));
    // Ins toggles the mark under the cursor and steps down.
    run_miv({KEY_INS, KEY_INS, KEY_UP, KEY_INS});
    EXPECT_EQ(std::vector<int>(miv_marks, miv_marks + 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(miv_list.cursor, 2);
    EXPECT_EQ(headless_text(65, 3, 13, 1), "Move selected");
    EXPECT_EQ(headless_text(65, 12, 13, 2), "Toggle select\nShow MIVs    ");
}

TEST_F(MivListTest, PanelKeysCycleAndReturnTheGlobalCommands)
{
    draw_panels();
    expect_panel_keys(run_miv_panel, 3, 1);
}

// A 72 x 54 group shown at 320 x 200 with three label lines has three cells
// a row; their first MIV pixels are at x 38, 120 and 202 of row 10.
TEST_F(MivListTest, EnterShowsTheMarkedMivsOrTheOneUnderTheCursor)
{
    write_group("g.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    struct Case {
        std::vector<int> keys;
        std::vector<int> pixels; // of the three cells while the page waits
        std::vector<int> marks;
    };
    const Case cases[] = {
        {{KEY_DOWN, KEY_ENTER}, {8, 0, 0}, {0, 0, 0}},
        {{KEY_UP, KEY_INS, KEY_INS, KEY_ENTER}, {1, 8, 0}, {1, 1, 0}},
        {{KEY_F4, KEY_ENTER}, {1, 8, 15}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        run_miv({KEY_F5});
        std::vector<int> pixels;
        size_t next = 0;
        headless_on_wait([&] {
            if (!text_screen.text_mode_active) {
                pixels = {headless_pixel(38, 10), headless_pixel(120, 10), headless_pixel(202, 10)};
                headless_key(KEY_ESC);
            } else {
                headless_key(next < c.keys.size() ? c.keys[next++] : KEY_TAB);
            }
        });
        run_miv_panel();
        EXPECT_EQ(pixels, c.pixels);
        EXPECT_EQ(std::vector<int>(miv_marks, miv_marks + 3), c.marks);
        EXPECT_TRUE(text_screen.text_mode_active);
        EXPECT_EQ(headless_text(24, 2, 25, 1), "            G            ");
    }
}

TEST_F(MivListTest, WithNoGroupOpenTheCommandsTouchNothing)
{
    write_group("a.grp", group_header(GROUP_GRAY, 72, 54, 3));
    write_group("b.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    std::string before = read_file("a.grp");
    // B goes away after listing; selecting it leaves no group open.
    std::filesystem::remove(host("b.grp"));
    run_group({KEY_DOWN, KEY_INS});
    ASSERT_FALSE(group.is_open);
    screens.clear();
    run_miv({KEY_F4, KEY_F2, KEY_F8, KEY_ENTER, KEY_INS});
    EXPECT_EQ(screens.size(), 6u); // no question, no message: each key read by the panel
    EXPECT_EQ(miv_marks[0], 0);
    EXPECT_EQ(read_file("a.grp"), before);
}
