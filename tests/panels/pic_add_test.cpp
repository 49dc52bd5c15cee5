// "Add to group": which PICs are made into MIVs, and what stops the command.
#include "host/headless.h"
#include "panels/detail/pic_list.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "shell/setup_options.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <cerrno>
#include <filesystem>

namespace {

constexpr uint64_t RECORD_72X54 = 41 + 72 * 54;

class PicAddTest : public PicPanelTest {
  protected:
    void SetUp() override
    {
        PicPanelTest::SetUp();
        setup.keep_aspect = 1;
    }
    uint64_t group_length() const { return std::filesystem::file_size(host("test.grp")); }
    // The header of record n as the file holds it.
    MivHeader record_header(int n) const
    {
        MivHeader m{};
        std::string bytes = read_file("test.grp");
        bytes.copy(reinterpret_cast<char*>(&m), sizeof m, size_t(40 + n * RECORD_72X54));
        return m;
    }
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

TEST_F(PicAddTest, NothingMarkedAddsThePicUnderTheCursor)
{
    dos_set_drives({DriveEntry{'C', root.string(), "PICTURES2024"}});
    dos_set_current_host_dir(root.string());
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(100, 75));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    move_to(1);
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), 40 + RECORD_72X54);
    MivHeader m = record_header(0);
    EXPECT_STREQ(m.pic_name, "b.gif");
    EXPECT_STREQ(m.disk_name, "PICTURES202");
    EXPECT_EQ(int(m.pic_width), 100);
    EXPECT_EQ(int(m.pic_height), 75);
    EXPECT_EQ(m.image_width, 72);
    EXPECT_EQ(m.image_height, 54);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0}));
}

TEST_F(PicAddTest, MarkedPicsAreAddedInListOrderAndUnmarked)
{
    dos_set_drives({DriveEntry{'C', root.string(), ""}});
    dos_set_current_host_dir(root.string());
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(80, 60));
    write_file("c.gif", make_gif(80, 60));
    write_group("test", 72, 54, 2);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    pic_list.marks[0] = MARK_ON;
    pic_list.marks[2] = MARK_ON;
    move_to(1);
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 4);
    EXPECT_EQ(group_length(), 40 + 4 * RECORD_72X54);
    EXPECT_STREQ(record_header(2).pic_name, "a.gif");
    EXPECT_STREQ(record_header(3).pic_name, "c.gif");
    EXPECT_STREQ(record_header(3).disk_name, "none");
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
}

TEST_F(PicAddTest, FullGroupStopsAndTheRestStayMarked)
{
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(80, 60));
    write_file("c.gif", make_gif(80, 60));
    write_group("test", 72, 54, 399);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    press(KEY_F4);
    answer_waits({KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(waited_screens.size(), 1u);
    EXPECT_NE(waited_screens[0].find("Group full"), std::string::npos);
    EXPECT_EQ(group.header.miv_count, 400);
    EXPECT_EQ(group_length(), 40 + 400 * RECORD_72X54);
    EXPECT_STREQ(record_header(399).pic_name, "a.gif");
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1}));
}

TEST_F(PicAddTest, RefusedPictureStopsTheCommand)
{
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(71, 60));
    write_file("c.gif", make_gif(80, 60));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    press(KEY_F4);
    answer_waits({KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(waited_screens.size(), 1u);
    EXPECT_NE(waited_screens[0].find("Picture too small: b.gif"), std::string::npos);
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), 40 + RECORD_72X54);
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1}));
}

TEST_F(PicAddTest, EscDuringTheMakingStopsAndKeepsTheMarks)
{
    write_file("a.gif", make_gif(200, 150));
    write_file("b.gif", make_gif(80, 60));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    press(KEY_F4);
    headless_keys({KEY_ESC});
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(group_length(), 40u);
    EXPECT_EQ(marks(), (std::vector<int>{1, 1}));
}

TEST_F(PicAddTest, RefusedPicUnderTheCursorLosesItsStandInMark)
{
    write_file("a.gif", make_gif(60, 60));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    answer_waits({KEY_ENTER});
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(marks(), (std::vector<int>{0}));
}

// The disk fills up after the first MIV: each later PIC is made, its append
// fails with a message, and it keeps its mark, so the marks show what is
// missing from the group.
TEST_F(PicAddTest, AFailedAppendKeepsTheMark)
{
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(80, 60));
    write_file("c.gif", make_gif(80, 60));
    write_group("test", 72, 54, 0);
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    press(KEY_F4);
    // An append writes the record's header, its pixels and the count.
    dos_inject_fault(DosFault{"test.grp", DosOp::WRITE, ENOSPC, 3, -1, 0});
    answer_waits({KEY_ENTER, KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(waited_screens.size(), 2u);
    for (const std::string& screen : waited_screens) {
        EXPECT_NE(screen.find("Can't update group"), std::string::npos);
    }
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), 40 + RECORD_72X54);
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1}));

    dos_clear_faults(); // room again: F1 adds what the marks show
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 3);
    EXPECT_STREQ(record_header(2).pic_name, "c.gif");
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
}

} // namespace
