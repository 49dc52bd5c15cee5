// "Move selected": the marked MIVs go next to the MIV under the cursor, in
// the file's record order, also when a read fails half way.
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
        write_group("m.grp", header(GROUP_GRAY, 72, 54, uint16_t(records.size())));
        draw_panels();
        for (char c : marked) {
            miv_marks[c - 'a'] = 1;
        }
        miv_cursor = cursor - 'a';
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
        EXPECT_EQ(miv_cursor, c.cursor - 'a');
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

// Reads of the move of a, c to d: a's header and pixels, b, c, d shifted;
// then c's header and pixels, d and a shifted.
TEST_F(MivMoveTest, AFailedReadStopsAtOnceAndLosesNoRecord)
{
    struct Case {
        int read;
        const char* after;
    };
    const Case cases[] = {{0, "abcde"}, {1, "abcde"}, {2, "abcde"}, {3, "bacde"}, {4, "bcade"},
                          {5, "bcdae"}, {6, "bcdae"}, {7, "bcdae"}, {8, "bdcae"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << c.read << " fails");
        prepare("abcde", "ac", 'd');
        screens.clear();
        dos_inject_fault(DosFault{"m.grp", DosOp::READ, EIO, c.read, 1, 0});
        run_miv({KEY_F2, KEY_ESC, KEY_ENTER}); // ESC fails the read, Enter takes the message
        dos_clear_faults();
        EXPECT_TRUE(shown("Hardware error"));
        EXPECT_TRUE(shown("Can't update group file"));
        EXPECT_EQ(records_in("m.grp"), c.after);
        EXPECT_TRUE(valid_group("m.grp"));
        EXPECT_EQ(std::count(miv_marks, miv_marks + MAX_MIVS, 1), 0);
        close_group();
    }
}

// Writes of the same move: b, c, d shifted, a's header and pixels; then d, a
// shifted, c's header and pixels. A failed shift stops with the taken record
// put into the place left free.
TEST_F(MivMoveTest, AFailedWriteStopsAndKeepsTheFileWhole)
{
    struct Case {
        int write;
        const char* after; // "" where the failed write itself loses a record
    };
    const Case cases[] = {{0, "abcde"}, {1, "bacde"}, {2, "bcade"}, {5, "bcdae"},
                          {6, "bdcae"}, {3, ""},      {8, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.write << " fails");
        prepare("abcde", "ac", 'd');
        screens.clear();
        dos_inject_fault(DosFault{"m.grp", DosOp::WRITE, EIO, c.write, 1, 0});
        run_miv({KEY_F2, KEY_ESC, KEY_ENTER});
        dos_clear_faults();
        EXPECT_TRUE(shown("Can't update group file"));
        EXPECT_TRUE(valid_group("m.grp"));
        if (c.after[0]) {
            EXPECT_EQ(records_in("m.grp"), c.after);
        }
        close_group();
    }
}
