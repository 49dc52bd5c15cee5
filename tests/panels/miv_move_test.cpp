// "Move selected": the marked MIVs go next to the MIV under the cursor, in
// the file's record order; a call that fails leaves the old order.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "platform/dos.h"
#include "textui/keys.h"
#include <algorithm>
#include <cerrno>

class MivMoveTest : public PanelTest {
  protected:
    // A group of `records` letters, opened, with `marked` marked and the cursor on `cursor`.
    void prepare(const std::string& records, const std::string& marked, char cursor)
    {
        write_group("m.grp", group_header(GROUP_GRAY, 72, 54, uint16_t(records.size())));
        draw_panels();
        for (char c : marked) {
            miv_marks[c - 'a'] = 1;
        }
        miv_list.cursor = cursor - 'a';
    }
};

TEST_F(MivMoveTest, MarkedMivsGoNextToTheCursor)
{
    struct Case {
        const char* records;
        const char* marked;
        char cursor;
        const char* after;
    };
    const Case cases[] = {
        {"abcde", "ac", 'd', "bdace"}, {"abcde", "de", 'b', "adebc"},
        {"abcde", "ae", 'c', "bcead"}, {"abcdefg", "abf", 'd', "cdafbeg"},
        {"abcde", "e", 'a', "eabcd"},  {"abcde", "d", 'd', "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.records << " marked " << c.marked << " cursor " << c.cursor);
        prepare(c.records, c.marked, c.cursor);
        run_miv({KEY_F2});
        EXPECT_EQ(records_in("m.grp"), c.after);
        EXPECT_TRUE(valid_group("m.grp"));
        EXPECT_FALSE(exists("m.gr$"));
        EXPECT_EQ(miv_list.cursor, c.cursor - 'a');
        EXPECT_EQ(std::count(miv_marks, miv_marks + MAX_MIVS, 1), 0);
        // The list shows the new order.
        std::string shown_order;
        for (size_t i = 0; i < strlen(c.after); ++i) {
            shown_order += headless_text(24, 4 + int(i), 1, 1);
        }
        EXPECT_EQ(shown_order, c.after);
        close_group();
    }
}

TEST_F(MivMoveTest, NothingMarkedWritesNothing)
{
    prepare("abcde", "", 'c');
    std::string before = read_file("m.grp");
    dos_inject_fault(DosFault{"m.grp", DosOp::WRITE, EIO, 0, -1, 0});
    run_miv({KEY_F2});
    EXPECT_FALSE(shown("Hardware error"));
    EXPECT_EQ(read_file("m.grp"), before);
}

// The group is written anew in its new order beside the group file, which
// it replaces at the end: a read, a write or any other call that fails
// leaves the group in its old order, whole, and nothing beside it.
TEST_F(MivMoveTest, AFailedCallLeavesTheOldOrder)
{
    struct Case {
        DosOp op;
        int skip;
    };
    // Five records read and written after the header; then the commit and
    // the rename.
    const Case cases[] = {{DosOp::READ, 0},   {DosOp::READ, 2},   {DosOp::READ, 4},
                          {DosOp::CREATE, 0}, {DosOp::WRITE, 0},  {DosOp::WRITE, 3},
                          {DosOp::WRITE, 5},  {DosOp::COMMIT, 0}, {DosOp::RENAME, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << c.skip << " of kind " << int(c.op));
        prepare("abcde", "ac", 'd');
        screens.clear();
        dos_inject_fault(DosFault{"m.gr", c.op, EIO, c.skip, 1, 0});
        run_miv({KEY_F2, KEY_ESC, KEY_ENTER}); // ESC fails the call, Enter takes the message
        EXPECT_EQ(dos_faults_left(), 0) << "the call never came";
        dos_clear_faults();
        EXPECT_TRUE(shown("Hardware error"));
        EXPECT_TRUE(shown("Can't update group file"));
        EXPECT_EQ(records_in("m.grp"), "abcde");
        EXPECT_TRUE(valid_group("m.grp"));
        EXPECT_FALSE(exists("m.gr$"));
        EXPECT_EQ(std::count(miv_marks, miv_marks + MAX_MIVS, 1), 0);
        close_group();
    }
}
