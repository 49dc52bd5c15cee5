// "Add to group": which PICs are made into MIVs, and what stops the command.
#include "host/headless.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/jpeg_writer.h"
#include "support/picture_tools.h"
#include "textui/keys.h"
#include <cerrno>
#include <filesystem>

namespace {

uint8_t stripes(int x, int y, int c)
{
    return uint8_t((x / 4 + y / 3) * 40 + c * 70);
}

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

// A full group stops the batch at the PIC it comes to: the PICs from there
// on stay marked, and the one refused before it is named at the end.
TEST_P(PicAddTest, GroupFullStopsTheBatchAndKeepsTheRestMarked)
{
    write_gifs({"a.gif", "c.gif", "d.gif"});
    write_file("b.gif", make_gif(71, 60));
    ASSERT_NO_FATAL_FAILURE(open_test_group(MAX_MIVS - 2));
    press(KEY_F4);
    keep_screens(screens, {KEY_ENTER, KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(screens[0].has("Group full")) << screens[0].text;
    EXPECT_TRUE(screens[1].has("1 PIC not added: b.gif")) << screens[1].text;
    EXPECT_EQ(group.header.miv_count, MAX_MIVS);
    EXPECT_EQ(group_length(), group_size(MAX_MIVS));
    EXPECT_STREQ(record_header(MAX_MIVS - 2).pic_name, "a.gif");
    EXPECT_STREQ(record_header(MAX_MIVS - 1).pic_name, "c.gif");
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 0, 1}));
}

// Over several PICs the command goes on past those it cannot make, whatever
// their order: every good one is added in list order, the refused ones keep
// their marks, and one message at the end names them. F1 on one of them
// alone refuses it with its own message, as ever (a JPEG library's error is
// its message alone).
TEST_P(PicAddTest, ABatchGoesOnPastPicsItCannotMake)
{
    std::string damaged = make_gif(80, 60);
    damaged.resize(damaged.size() / 2);
    write_file("a.gif", make_gif(80, 60));
    write_file("b.gif", make_gif(60, 40));
    write_file("c.gif", damaged);
    write_file("d.gif", make_gif(90, 70));
    write_file("e.jpg", twelve_bit_jpeg(120, 90));
    write_file("f.jpg", encode_jpeg(100, 75, 3, 85, false, stripes));
    write_file("g.jpg", encode_jpeg(100, 50, 3, 85, false, stripes));
    ASSERT_NO_FATAL_FAILURE(open_test_group(1));
    press(KEY_F4);
    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("4 PICs not added: b.gif, c.gif, e.jpg, g.jpg")) << screens[0].text;
    ASSERT_EQ(group.header.miv_count, 4);
    EXPECT_EQ(group_length(), group_size(4));
    const char* const added[] = {"a.gif", "d.gif", "f.jpg"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(record_header(i + 1).pic_name, added[i]);
    }
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1, 0, 1, 0, 1}));

    struct Alone {
        int index;
        const char* message;
    };
    const Alone alone[] = {
        {1, "Picture too small: b.gif"},
        {2, "Can't read GIF file"},
        {4, "Unsupported JPEG data precision 12"},
        {6, "Picture too small: g.jpg"},
    };
    for (const Alone& c : alone) {
        SCOPED_TRACE(c.message);
        press(KEY_F5);
        move_to(c.index);
        screens.clear();
        keep_screens(screens, {KEY_ENTER});
        press(KEY_F1);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_TRUE(screens[0].has(c.message)) << screens[0].text;
        EXPECT_FALSE(screens[0].has("not added")) << screens[0].text;
        EXPECT_EQ(group.header.miv_count, 4);
    }
}

// A hardware error on a PIC, answered Fail, stops the batch there as it
// stops one PIC, with the reader's message; the PIC refused before it is
// still named at the end.
TEST_P(PicAddTest, AHardwareErrorStopsTheBatch)
{
    write_gifs({"a.gif", "c.gif", "d.gif"});
    write_file("b.gif", make_gif(60, 40));
    ASSERT_NO_FATAL_FAILURE(open_test_group(0));
    press(KEY_F4);
    dos_inject_fault(DosFault{"c.gif", DosOp::READ, EIO, 0, -1, 0});
    // Fail to every "Hardware error"; any key closes a message.
    std::vector<int> keys;
    for (int i = 0; i < 20; ++i) {
        keys.insert(keys.end(), {KEY_DOWN, KEY_DOWN, KEY_ENTER});
    }
    keep_screens(screens, keys);
    press(KEY_F1);
    dos_clear_faults();
    ASSERT_GE(screens.size(), 5u);
    EXPECT_TRUE(screens[0].has("Hardware error")) << screens[0].text;
    const Screen& told = screens[screens.size() - 2];
    EXPECT_TRUE(told.has("GIF file") && told.has("Error")) << told.text;
    EXPECT_TRUE(screens.back().has("1 PIC not added: b.gif")) << screens.back().text;
    EXPECT_EQ(group.header.miv_count, 1);
    EXPECT_STREQ(record_header(0).pic_name, "a.gif");
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1, 1}));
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
// PIC by the 8.3 name it is listed with; a damaged one is gone past and
// named at the end, and alone it is refused with its message.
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
    EXPECT_TRUE(screens[0].has("1 PIC not added: zbroke~1.png")) << screens[0].text;
    ASSERT_EQ(group.header.miv_count, 3);
    EXPECT_EQ(group_length(), group_size(3));
    const char* const added[] = {"shot.png", "webpic~1.web", "photo~1.avf"};
    for (int i = 0; i < 3; ++i) {
        MivHeader m = record_header(i);
        EXPECT_STREQ(m.pic_name, added[i]);
        EXPECT_EQ(int(m.pic_width), 96);
        EXPECT_EQ(int(m.pic_height), 72);
    }
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 0, 0}));

    screens.clear();
    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("Can't read PNG file zbroke~1.png")) << screens[0].text;
    EXPECT_EQ(group.header.miv_count, 3);
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 0, 0}));
}

// The message at the end names as many PICs as the message box shows and
// counts the rest.
TEST(NotAddedMessage, NamesTheFirstAndCountsTheRest)
{
    struct Case {
        std::vector<std::string> names;
        const char* message;
    };
    const Case cases[] = {
        {{"tiny.gif"}, "1 PIC not added: tiny.gif"},
        {{"a.gif", "b.jpg"}, "2 PICs not added: a.gif, b.jpg"},
        {{"img_20~1.jpg", "img_20~2.jpg", "img_20~3.jpg", "img_20~4.jpg"},
         "4 PICs not added: img_20~1.jpg, img_20~2.jpg, img_20~3.jpg, img_20~4.jpg"},
        {{"img_20~1.jpg", "img_20~2.jpg", "img_20~3.jpg", "img_20~4.jpg", "img_20~5.jpg"},
         "5 PICs not added: img_20~1.jpg, img_20~2.jpg, img_20~3.jpg and 2 more"},
    };
    for (const Case& c : cases) {
        std::string message = not_added_message(c.names);
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 76u);
    }
    std::vector<std::string> many(250, "abcdefgh.jpg");
    std::string message = not_added_message(many);
    EXPECT_EQ(message.rfind("250 PICs not added: abcdefgh.jpg, ", 0), 0u) << message;
    EXPECT_NE(message.find(" and 247 more"), std::string::npos) << message;
    EXPECT_LE(message.size(), 76u);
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
