// "Add to group": which PICs are made into MIVs, and what stops the command.
#include "host/headless.h"
#include "panels/detail/pic_list.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <filesystem>

namespace {

class PicAddTest : public PicPanelTest {
  protected:
    uint64_t group_length() const { return std::filesystem::file_size(host("test.grp")); }
};

TEST_F(PicAddTest, NoOpenGroupIsRefused)
{
    write_file("a.gif", make_gif(80, 60));
    draw_pic_panel();
    answer_waits({KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(waited_screens.size(), 1u);
    EXPECT_NE(waited_screens[0].find("No group to add to"), std::string::npos);
}

TEST_F(PicAddTest, DirectoryUnderTheCursorAddsNothing)
{
    make_dir("DIR");
    write_file("a.gif", make_gif(80, 60));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    answer_waits({});
    press(KEY_F1);
    EXPECT_TRUE(waited_screens.empty());
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(group_length(), 40u);
    EXPECT_EQ(marks(), (std::vector<int>{2, 0}));
}

} // namespace
