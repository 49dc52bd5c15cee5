// "Add to group": which PICs are made into MIVs, and what stops the command.
#include "host/headless.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/picture_tools.h"
#include "textui/keys.h"
#include <cerrno>
#include <filesystem>

namespace {

// Each case runs with one worker (each MIV made in its turn) and with many
// making ahead.
class PicAddTest : public PicPanelTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override
    {
        PicPanelTest::SetUp();
        setup.keep_aspect = 1;
        set_making_workers(GetParam());
    }
    void TearDown() override
    {
        set_making_workers(0);
        PicPanelTest::TearDown();
    }
    // Opens "test.grp", a "gray" group of `records` 72 x 54 MIVs, and draws
    // the panel over the files the test wrote.
    void open_test_group(uint16_t records)
    {
        write_group("test.grp", group_header(GROUP_GRAY, 72, 54, records));
        ASSERT_TRUE(open_group("test"));
        draw_pic_panel();
    }
    // 80 x 60 GIFs of these names.
    void write_gifs(std::initializer_list<const char*> names) const
    {
        for (const char* name : names) {
            write_file(name, make_gif(80, 60));
        }
    }
    uint64_t group_length() const { return file_length("test.grp"); }
    // The header of record n as the file holds it.
    MivHeader record_header(int n) const
    {
        MivHeader m{};
        std::string bytes = read_file("test.grp");
        bytes.copy(reinterpret_cast<char*>(&m), sizeof m, size_t(group_size(n)));
        return m;
    }
};

TEST_P(PicAddTest, NoOpenGroupIsRefused)
{
    write_file("a.gif", make_gif(80, 60));
    draw_pic_panel();
    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("No group to add to"));
}

TEST_P(PicAddTest, DirectoryUnderTheCursorAddsNothing)
{
    make_dir("DIR");
    write_file("a.gif", make_gif(80, 60));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    keep_screens(screens, {});
    press(KEY_F1);
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(group_length(), group_size(0));
    EXPECT_EQ(marks(), (std::vector<int>{2, 0}));
}

TEST_P(PicAddTest, NothingMarkedAddsThePicUnderTheCursor)
{
    dos_set_drives({DriveEntry{'C', root.string(), "PICTURES2024"}});
    dos_set_current_host_dir(root.string());
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(100, 75));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    move_to(1);
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), group_size(1));
    MivHeader m = record_header(0);
    EXPECT_STREQ(m.pic_name, "b.gif");
    EXPECT_STREQ(m.disk_name, "PICTURES202");
    EXPECT_EQ(int(m.pic_width), 100);
    EXPECT_EQ(int(m.pic_height), 75);
    EXPECT_EQ(m.image_width, 72);
    EXPECT_EQ(m.image_height, 54);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0}));
}

TEST_P(PicAddTest, MarkedPicsAreAddedInListOrderAndUnmarked)
{
    dos_set_drives({DriveEntry{'C', root.string(), ""}});
    dos_set_current_host_dir(root.string());
    write_gifs({"a.gif", "b.gif", "c.gif"});
    ASSERT_NO_FATAL_FAILURE(open_test_group(2));
    pic_list.marks[0] = MARK_ON;
    pic_list.marks[2] = MARK_ON;
    move_to(1);
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 4);
    EXPECT_EQ(group_length(), group_size(4));
    EXPECT_STREQ(record_header(2).pic_name, "a.gif");
    EXPECT_STREQ(record_header(3).pic_name, "c.gif");
    EXPECT_STREQ(record_header(3).disk_name, "none");
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
}

// All three marked: a.gif is added, then b.gif stops the command with a
// message, and b.gif and c.gif stay marked.
TEST_P(PicAddTest, AStopAtTheSecondPicKeepsTheRestMarked)
{
    struct Stop {
        const char* message;
        uint16_t records; // in the group before
        int b_width;      // of b.gif, 60 high
    };
    const Stop stops[] = {
        {"Group full", 399, 80},
        {"Picture too small: b.gif", 0, 71},
    };
    for (const Stop& c : stops) {
        SCOPED_TRACE(c.message);
        close_group();
        screens.clear();
        write_gifs({"a.gif", "c.gif"});
        write_file("b.gif", make_gif(c.b_width, 60));
        ASSERT_NO_FATAL_FAILURE(open_test_group(c.records));
        press(KEY_F4);
        keep_screens(screens, {KEY_ENTER});
        press(KEY_F1);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_TRUE(screens[0].has(c.message));
        EXPECT_EQ(group.header.miv_count, c.records + 1);
        EXPECT_EQ(group_length(), group_size(c.records + 1));
        EXPECT_STREQ(record_header(c.records).pic_name, "a.gif");
        EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1}));
    }
}

TEST_P(PicAddTest, EscDuringTheMakingStopsAndKeepsTheMarks)
{
    write_file("a.gif", make_gif(200, 150));
    write_file("b.gif", make_gif(80, 60));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    press(KEY_F4);
    headless_keys({KEY_ESC});
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(group_length(), group_size(0));
    EXPECT_EQ(marks(), (std::vector<int>{1, 1}));
}

TEST_P(PicAddTest, RefusedPicUnderTheCursorLosesItsStandInMark)
{
    write_file("a.gif", make_gif(60, 60));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(marks(), (std::vector<int>{0}));
}

// PNG, WebP and AVIF pictures are added as GIFs are, each record naming its
// PIC by the 8.3 name it is listed with; a damaged one stops the command
// with its message, the group as it was.
TEST_P(PicAddTest, NewKindsAreAddedUnderTheirListedNames)
{
    REQUIRE_TOOLS("convert", "cwebp", "avifenc");
    const std::string plasma = "convert -seed 7 -size 96x72 plasma:fractal";
    std::string png = make_with_tools(plasma + " PNG24:o.png", "o.png");
    write_file("shot.png", png);
    write_file("z broken.png", png.substr(0, png.size() / 2));
    write_file("Web Picture.webp",
               make_with_tools(plasma + " i.png && cwebp -q 80 i.png -o o.webp", "o.webp"));
    write_file("photo.avif",
               make_with_tools(plasma + " i.png && avifenc -s 10 i.png o.avif", "o.avif"));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    ASSERT_EQ(names(), (std::vector<std::string>{"shot.png", "zbroke~1.png", "webpic~1.web",
                                                 "photo~1.avf"}));
    press(KEY_F4);
    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("Can't read PNG file zbroke~1.png")) << screens[0].text;
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), group_size(1));
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1, 1}));

    pic_list.marks[1] = MARK_OFF;
    press(KEY_F1);
    ASSERT_EQ(group.header.miv_count, 3);
    const char* const added[] = {"shot.png", "webpic~1.web", "photo~1.avf"};
    for (int i = 0; i < 3; ++i) {
        MivHeader m = record_header(i);
        EXPECT_STREQ(m.pic_name, added[i]);
        EXPECT_EQ(int(m.pic_width), 96);
        EXPECT_EQ(int(m.pic_height), 72);
    }
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
}

// The disk fills up after the first MIV: each later PIC is made, its append
// fails with a message, and it keeps its mark, so the marks show what is
// missing from the group.
TEST_P(PicAddTest, AFailedAppendKeepsTheMark)
{
    write_gifs({"a.gif", "b.gif", "c.gif"});
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    press(KEY_F4);
    // An append writes the record's header, its pixels and the count.
    dos_inject_fault(DosFault{"test.grp", DosOp::WRITE, ENOSPC, 3, -1, 0});
    keep_screens(screens, {KEY_ENTER, KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 2u);
    for (const Screen& screen : screens) {
        EXPECT_TRUE(screen.has("Can't update group"));
    }
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_EQ(group_length(), group_size(1));
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1}));

    dos_clear_faults(); // room again: F1 adds what the marks show
    press(KEY_F1);
    EXPECT_EQ(group.header.miv_count, 3);
    EXPECT_STREQ(record_header(2).pic_name, "c.gif");
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Workers, PicAddTest, ::testing::Values(1, 8));

} // namespace
