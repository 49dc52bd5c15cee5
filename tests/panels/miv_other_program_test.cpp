// The MIV panel when another program changed the open group since it was
// listed: a deletion or a move made from the list on screen is refused,
// naming the group, and the list is read again without its marks, which
// would mark other MIVs now. MIVs only added behind the list leave it as it
// was, marks and all.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "textui/keys.h"
#include <algorithm>
#include <filesystem>

class MivOtherProgramTest : public PanelTest {
  protected:
    void prepare()
    {
        write_group("g.grp", group_header(GROUP_GRAY, 72, 54, 5));
        draw_panels();
        miv_marks[1] = miv_marks[3] = 1; // b and d
        miv_list.cursor = 2;
    }
    // Another program's change: the group written anew with these records.
    void other_program_writes(const std::string& letters)
    {
        GroupHeader h = group_header(GROUP_GRAY, 72, 54, uint16_t(letters.size()));
        std::string bytes = group_header_bytes(h);
        for (char c : letters) {
            bytes += lettered_record(h, c - 'a');
        }
        write_file("g.new", bytes);
        std::filesystem::rename(host("g.new"), host("g.grp"));
    }
    std::string rows(size_t count)
    {
        std::string letters;
        for (size_t i = 0; i < count; ++i) {
            letters += headless_text(24, 4 + int(i), 1, 1);
        }
        return letters;
    }
};

TEST_F(MivOtherProgramTest, AChangeFromAListOutOfDateIsRefused)
{
    struct Case {
        const char* what;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"delete", {KEY_F8, KEY_UP, KEY_ENTER}}, // "Delete b.gif?": Yes
        {"move", {KEY_F2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        other_program_writes("adcbe");
        screens.clear();
        std::vector<int> keys = c.keys;
        keys.push_back(KEY_ENTER); // the message
        run_miv(keys);
        EXPECT_TRUE(shown("Group G was changed by another program"));
        EXPECT_FALSE(shown("Can't update group file"));
        EXPECT_EQ(records_in("g.grp"), "adcbe");
        EXPECT_EQ(rows(5), "adcbe");
        EXPECT_EQ(std::count(miv_marks, miv_marks + MAX_MIVS, 1), 0);
        close_group();
    }
}

TEST_F(MivOtherProgramTest, MivsAddedBehindTheListKeepItsMarks)
{
    prepare();
    other_program_writes("abcdef");
    run_miv({KEY_F8, KEY_DOWN, KEY_DOWN, KEY_ENTER}); // "Delete b.gif?": All
    EXPECT_FALSE(shown("changed by another program"));
    EXPECT_EQ(records_in("g.grp"), "acef");
    EXPECT_EQ(rows(4), "acef");
    EXPECT_TRUE(valid_group("g.grp"));
}
