// Folders of a photo library: the list holds up to MAX_LISTED entries, every
// command works over all of them, and what is left out past them is told
// once.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/panel_codes.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

std::string numbered(const char* format, int i)
{
    char name[32];
    snprintf(name, sizeof name, format, i);
    return name;
}

class PicBigFolderTest : public PicWorkersTest {
  protected:
    int count_marked() const
    {
        int n = 0;
        for (int mark : marks()) {
            n += mark == MARK_ON;
        }
        return n;
    }
};

// 1000 pictures are all listed; F4 then F1 adds them in list order until
// the group is full at 400, the rest staying marked; Ins marks past 200
// marks, PgDn reaches the last entry, F8 deletes far down the list.
TEST_P(PicBigFolderTest, AThousandPicturesAreListedAndAddedUntilTheGroupIsFull)
{
    std::string gif = make_gif(80, 60);
    for (int i = 0; i < 1000; ++i) {
        write_file(numbered("IMG_%04d.gif", i), gif);
    }
    write_group("test.grp", group_header(GROUP_GRAY, 72, 54, 0));
    ASSERT_TRUE(open_group("test"));
    draw_pic_panel();
    ASSERT_EQ(pic_list.count, 1000);
    EXPECT_EQ(names()[999], "img_0999.gif");

    // F4, then Ins twice beside the 999 others: unmarks, then marks again.
    headless_keys({KEY_F4, KEY_PGDN, KEY_INS, KEY_UP, KEY_INS, KEY_TAB});
    EXPECT_EQ(run_pic_panel(), PANEL_MIV);
    EXPECT_EQ(count_marked(), 1000);

    keep_screens(screens, {KEY_ENTER});
    press(KEY_F1);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("Group full"));
    EXPECT_EQ(group.header.miv_count, MAX_MIVS);
    for (int r : {0, 199, 200, 399}) {
        ASSERT_TRUE(get_record(r));
        EXPECT_EQ(std::string(current_header.pic_name), numbered("img_%04d.gif", r));
    }
    std::vector<int> got = marks();
    EXPECT_EQ(std::count(got.begin(), got.begin() + 400, int(MARK_ON)), 0);
    EXPECT_EQ(std::count(got.begin() + 400, got.end(), int(MARK_ON)), 600);

    // PgDn to the end of the list, and back up.
    std::vector<int> keys(60, KEY_PGDN);
    keys.push_back(KEY_TAB);
    for (int key : keys) {
        headless_key(key);
    }
    EXPECT_EQ(run_pic_panel(), PANEL_MIV);
    EXPECT_EQ(std::make_pair(pic_list.cursor, pic_list.top), std::make_pair(999, 999 - 17));
    headless_keys({KEY_PGUP, KEY_PGUP, KEY_TAB});
    EXPECT_EQ(run_pic_panel(), PANEL_MIV);
    EXPECT_EQ(std::make_pair(pic_list.cursor, pic_list.top), std::make_pair(963, 963));

    // F5, two marked far down, F8 with " All" deletes both.
    press(KEY_F5);
    EXPECT_EQ(count_marked(), 0);
    pic_list.marks[650] = MARK_ON;
    pic_list.marks[998] = MARK_ON;
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    press(KEY_F8);
    EXPECT_FALSE(std::filesystem::exists(host("IMG_0650.gif")));
    EXPECT_FALSE(std::filesystem::exists(host("IMG_0998.gif")));
    ASSERT_EQ(pic_list.count, 998);
    EXPECT_EQ(names()[997], "img_0999.gif");
}

INSTANTIATE_TEST_SUITE_P(Workers, PicBigFolderTest, ::testing::Values(1, 8));

using PicLimitTest = PicPanelTest;

// One entry more than the list holds: the last in list order is left out,
// which here is among the HEIF pictures (.HEI and .AVF in name order). The
// user is told once for the directory, not again when it is listed anew, and
// again on coming back to it.
TEST_F(PicLimitTest, OneEntryPastTheLimitIsLeftOutAndToldOnce)
{
    make_dir("BIG");
    for (int i = 0; i < 10; ++i) {
        make_dir("BIG/" + numbered("D%03d", i));
    }
    // With "..", the directories take 11 places.
    int gifs = MAX_LISTED + 1 - 11 - 6;
    for (int i = 0; i < gifs; ++i) {
        write_file("BIG/" + numbered("P%05d.GIF", i), "GIF");
    }
    for (const char* name : {"x.jpg", "z.png", "m.webp", "a.heic", "b.avif", "c.HEI"}) {
        write_file(std::string("BIG/") + name, "x");
    }
    draw_pic_panel();
    keep_screens(screens, {KEY_ENTER});
    press(KEY_ENTER);
    ASSERT_EQ(pic_list.count, MAX_LISTED);
    EXPECT_EQ(pic_left_out, 1);
    std::vector<std::string> listed = names();
    EXPECT_EQ(listed[0], "..");
    EXPECT_EQ(listed[11], "p00000.gif");
    EXPECT_EQ(std::vector<std::string>(listed.end() - 5, listed.end()),
              (std::vector<std::string>{"x.jpg", "z.png", "m~1.web", "a~1.hei", "b~1.avf"}));
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("1 entry not listed: a directory shows at most 10000"));

    screens.clear();
    keep_screens(screens, {KEY_ENTER});
    press(KEY_DOWN);
    list_pics(); // as after a deletion
    press(KEY_DOWN);
    EXPECT_TRUE(screens.empty()) << "told again";

    // Up and back in: told anew, with the count of what is left out now.
    write_file("BIG/d.avif", "x");
    press(KEY_ENTER); // on ".."
    ASSERT_EQ(names(), std::vector<std::string>{"BIG"});
    press(KEY_ENTER);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].has("2 entries not listed: a directory shows at most 10000"));
}

} // namespace
