// The group panel: the listing, the first draw, and the commands that select
// and create groups.
#include "graphics/video_modes.h"
#include "panels/detail/group_state.h"
#include "panels/detail/miv_state.h"
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstring>
#include <filesystem>

namespace {

// Copies the first group_list.count names into strings, so one comparison checks names, order and
// count together and ignores whatever lies in the array past the count.
std::vector<std::string> listed()
{
    return std::vector<std::string>(group_names, group_names + group_list.count);
}

} // namespace

class GroupListTest : public PanelTest {};

TEST_F(GroupListTest, ListsOnlyFilesThatOpenAsGroups)
{
    GroupHeader good = group_header(GROUP_GRAY, 72, 54, 2);
    write_group("alpha.grp", good);
    write_group("beta.grp", group_header(GROUP_DITHERED, 80, 60, 0));
    write_group("colour.grp", group_header(GROUP_COLOR, 72, 54, 0));
    write_file("short.grp", std::string(20, 'K'));
    write_file("empty.grp", "");
    std::string bad_magic(reinterpret_cast<const char*>(&good), sizeof good);
    // Byte 5 is the zero that ends the magic "KWZVL", so the five letters still match and the
    // difference lies only in the terminator.
    bad_magic[5] = 'X';
    write_file("magic.grp", bad_magic);
    write_group("locked.grp", good);
    // With read permission alone the file stays out of the expected list, although its contents
    // are those of alpha.grp.
    std::filesystem::permissions(host("locked.grp"), std::filesystem::perms::owner_read);
    write_group("other.txt", good);
    make_dir("dir.grp");

    // The same directory is listed twice: a colour group appears only while any_hicolor is set,
    // and clearing the flag must also drop the name that the former listing held.
    any_hicolor = true;
    list_groups();
    EXPECT_EQ(listed(), (std::vector<std::string>{"ALPHA", "BETA", "COLOUR"}));
    any_hicolor = false;
    list_groups();
    EXPECT_EQ(listed(), (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_FALSE(group.is_open);
    EXPECT_TRUE(valid_group("colour.grp")); // looked at, not touched
}

// With 52 files, G00 to G49 fill the list, and G50 and G51 are left out without an error.
TEST_F(GroupListTest, KeepsTheFirstFiftyGroups)
{
    write_empty_groups(52);
    list_groups();
    ASSERT_EQ(group_list.count, 50);
    EXPECT_STREQ(group_names[0], "G00");
    EXPECT_STREQ(group_names[49], "G49");
}

TEST_F(GroupListTest, FirstDrawOpensTheFirstGroupAndShowsItsMivs)
{
    write_group("first.grp", group_header(GROUP_GRAY, 72, 54, 3));
    write_group("second.grp", group_header(GROUP_GRAY, 72, 54, 1));
    draw_panels();
    EXPECT_TRUE(group.is_open);
    EXPECT_STREQ(open_group_name, "FIRST");
    EXPECT_EQ(headless_text(51, 2, 8, 3), "FIRST   \nSECOND  \n        ");
    EXPECT_EQ(headless_attr(51, 2), 0x70);
    EXPECT_EQ(headless_attr(51, 3), 0x07);
    // Five letters in 25 columns leave 10 blanks on either side. The three MIVs fill rows 4 to 6
    // below it, and row 7 must be blank.
    EXPECT_EQ(headless_text(24, 2, 25, 1), "          FIRST          ");
    EXPECT_EQ(headless_text(24, 4, 3, 4), "a  \nb  \nc  \n   ");
}

TEST_F(GroupListTest, PanelKeysCycleAndReturnTheGlobalCommands)
{
    draw_panels();
    expect_panel_keys(run_group_panel, 1, 2);
    EXPECT_EQ(headless_text(65, 2, 13, 3), "New group    \nModify group \nInfo         ");
    EXPECT_EQ(headless_text(65, 12, 13, 2), "Select group \nShow group   ");
    EXPECT_EQ(headless_char(50, 1), 0xDA); // the frame is drawn inactive again
}

TEST_F(GroupListTest, WithoutGroupsCommandsOnAGroupDoNothing)
{
    draw_panels();
    EXPECT_EQ(group_list.count, 0);
    EXPECT_FALSE(group.is_open);
    // Four keys account for four waits, and the fifth is the one in which the panel is left. A
    // dialog opened by one of the commands would have added a wait.
    run_group({KEY_F2, KEY_F3, KEY_INS, KEY_ENTER});
    // Each key was read from the panel itself: no dialog ever waited.
    EXPECT_EQ(screens.size(), 5u);
    EXPECT_FALSE(shown("Group information"));
    EXPECT_FALSE(group.is_open);
}

TEST_F(GroupListTest, SelectOpensTheGroupAndResetsTheMivPanel)
{
    write_group("one.grp", group_header(GROUP_GRAY, 72, 54, 2));
    write_group("two.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    // Marks are held by row and not by MIV, so a mark left over from ONE would fall on the second
    // MIV of TWO.
    miv_marks[1] = 1;
    run_group({KEY_DOWN, KEY_INS});
    EXPECT_STREQ(open_group_name, "TWO");
    EXPECT_EQ(miv_list.count, 3);
    EXPECT_EQ(miv_marks[1], 0);
    EXPECT_EQ(headless_text(24, 2, 25, 1), "           TWO           ");
    // The panel keeps its cursor for the next visit.
    EXPECT_EQ(group_list.cursor, 1);
}

TEST_F(GroupListTest, AGroupGoneSinceListingLeavesNoneOpen)
{
    write_group("one.grp", group_header(GROUP_GRAY, 72, 54, 2));
    write_group("two.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    // The file goes after the listing was made, so the panel still offers TWO and only selecting
    // it finds that it cannot be opened.
    std::filesystem::remove(host("two.grp"));
    run_group({KEY_DOWN, KEY_INS});
    EXPECT_FALSE(group.is_open);
    // The MIV panel shows neither a name nor the former group's MIVs.
    EXPECT_EQ(miv_list.count, 0);
    EXPECT_EQ(headless_text(24, 2, 25, 1), std::string(25, ' '));
    EXPECT_EQ(headless_text(24, 4, 25, 1), std::string(25, ' '));
    // F2 and F3 on it write nothing and show nothing.
    screens.clear();
    run_group({KEY_F2, KEY_F3});
    EXPECT_FALSE(shown("Group information"));
    EXPECT_FALSE(exists("two.grp"));
    EXPECT_TRUE(valid_group("one.grp"));
}

TEST_F(GroupListTest, EnterShowsEveryMivOfTheGroupAndF9SavesThePage)
{
    write_group("one.grp", group_header(GROUP_GRAY, 72, 54, 1));
    write_group("two.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    std::vector<int> pixels;
    int page_waits = 0;
    // These keys serve the waits in text mode only: down to TWO, Enter to show it, and Tab to
    // leave the panel once the contact sheet is closed. The graphics waits are answered separately
    // and must not use up a key here.
    std::vector<int> keys{KEY_DOWN, KEY_ENTER, KEY_TAB};
    size_t next = 0;
    headless_on_wait([&] {
        // The screen mode tells the two kinds of wait apart. The sample points are 82 pixels
        // apart, the MIV width of 72 plus 10. They are read again at the second wait, so the
        // values checked below are those on screen after the page was saved.
        if (!text_screen.text_mode_active) {
            // 320 x 200, three label lines: cells at x 38, 120, 202 of row 10.
            pixels = {headless_pixel(38, 10), headless_pixel(120, 10), headless_pixel(202, 10)};
            headless_key(page_waits++ == 0 ? KEY_F9 : KEY_ESC);
        } else {
            headless_key(keys[next++]);
        }
    });
    run_group_panel();
    EXPECT_EQ(pixels, (std::vector<int>{1, 8, 15}));
    EXPECT_EQ(page_waits, 2); // the page, then the key after saving it
    EXPECT_TRUE(exists("vl00.tga"));
    EXPECT_STREQ(open_group_name, "TWO");
    EXPECT_EQ(headless_text(51, 2, 8, 2), "ONE     \nTWO     ");
}
