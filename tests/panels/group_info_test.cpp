// "Info" on a group: its settings and MIV count, with the open group and the
// MIV panel as they were.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "store/group_store.h"
#include "textui/keys.h"

// Opens "Info" on a group that is not the open one and checks both sides: what the information
// screen prints, and that the open group, its mark, its cursor and its file stay as they were. The
// group opened by the first draw supplies the state to protect, and the group one row below
// supplies the values to show. Marks and cursor are set after the draw and before the keys, so a
// reload of the MIV panel would be noticed.
class GroupInfoTest : public PanelTest {};

TEST_F(GroupInfoTest, ShowsAnotherGroupAndLeavesTheOpenOneAlone)
{
    write_group("a.grp", group_header(GROUP_GRAY, 72, 54, 3));
    GroupHeader b = group_header(GROUP_DITHERED, 100, 80, 5);
    b.display_mode = 2;
    // One text colour and one box colour get a value, in different channels, so swapped rows or
    // arrays would show: 200 may appear only at text green and 7 only at box blue.
    b.text_color[1] = 200;
    b.box_color[2] = 7;
    write_group("b.grp", b);
    draw_panels();
    miv_marks[1] = 1;
    miv_list.cursor = 2;
    run_group({KEY_DOWN, KEY_F3, 'x'});

    const Screen& info = screen_with("Group information");
    EXPECT_EQ(info.rect(19, 6, 42, 13), "MIVs width                             100\n"
                                        "MIVs height                             80\n"
                                        "MIVs X dispalcement                      8\n"
                                        "MIVs Y displacement                      8\n"
                                        "Group type                        dithered\n"
                                        "Default display mode    640x480 256 colors\n"
                                        "MIVs text color (red)                    0\n"
                                        "MIVs text color (green)                200\n"
                                        "MIVs text color (blue)                   0\n"
                                        "MIVs box color (red)                     0\n"
                                        "MIVs box color (green)                   0\n"
                                        "MIVs box color (blue)                    7\n"
                                        "Number of MIVs                           5");
    // No row is the cursor's: every row is drawn in the normal colours.
    for (int row = 0; row < 13; ++row) {
        EXPECT_EQ(info.attr(19, 6 + row), 0x4E) << row;
    }
    EXPECT_TRUE(group.is_open);
    EXPECT_STREQ(open_group_name, "A");
    EXPECT_EQ(group.header.miv_count, 3);
    EXPECT_EQ(miv_list.count, 3);
    EXPECT_EQ(miv_marks[1], 1);
    EXPECT_EQ(miv_list.cursor, 2);
    // The title is centred in 25 columns: one letter with 12 blanks on either side. MIV rows start
    // at screen row 4, so mark 1 is on row 5 and cursor 2 on row 6.
    EXPECT_EQ(headless_text(24, 2, 25, 1), "            A            ");
    EXPECT_EQ(headless_attr(24, 5), 0x0F); // the marked row
    EXPECT_EQ(headless_attr(24, 6), 0x70); // the cursor row
    EXPECT_TRUE(valid_group("b.grp"));
    EXPECT_EQ(records_in("b.grp"), "abcde");
}
