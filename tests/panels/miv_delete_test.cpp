// "Delete MIVs": one question per MIV, Yes, No, All and ESC, and where the
// cursor goes.
#include "host/headless.h"
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "platform/dos.h"
#include "textui/keys.h"
#include <algorithm>
#include <cerrno>

namespace {

// Answers to "Delete ...?": " No" is offered first.
const std::vector<int> YES{KEY_UP, KEY_ENTER};
const std::vector<int> NO{KEY_ENTER};
const std::vector<int> ALL{KEY_DOWN, KEY_DOWN, KEY_ENTER};
const std::vector<int> STOP{KEY_ESC};

} // namespace

class MivDeleteTest : public PanelTest {
  protected:
    // The file must exist before draw_panels, which lists the groups and opens the first. Marks
    // and cursor then go straight into the panel's state: "bd" sets miv_marks[1] and miv_marks[3].
    // Old marks are not cleared here. AnswersAndCursor counts on a reopened group starting
    // unmarked, or the b left marked by "No, then Yes" would be deleted in the next case too.
    void prepare(int records, const std::string& marked, int cursor, int top = 0)
    {
        write_group("d.grp", group_header(GROUP_GRAY, 72, 54, uint16_t(records)));
        draw_panels();
        for (char c : marked) {
            miv_marks[c - 'a'] = 1;
        }
        miv_list.cursor = cursor;
        miv_list.top = top;
    }
};

TEST_F(MivDeleteTest, AnswersAndCursor)
{
    struct Case {
        const char* what;
        int records;
        const char* marked;
        int cursor, top;
        std::vector<std::vector<int>> answers;
        const char* after;
        int cursor_after, top_after;
    };
    // The last two numbers are rows of the shortened list. In "the first, cursor on the last" a
    // goes, bcde stay, and row 2 is d. In "the top row" f goes from row 5, the cursor moves up to
    // row 4, and top follows it to keep it on screen.
    const Case cases[] = {
        {"the cursor's, Yes", 5, "", 2, 0, {YES}, "abde", 1, 0},
        {"the cursor's, No", 5, "", 2, 0, {NO}, "abcde", 2, 0},
        {"the first, cursor on the last", 5, "a", 4, 0, {YES}, "bcde", 2, 0},
        {"the last, under the cursor", 5, "", 4, 0, {YES}, "abcd", 3, 0},
        {"the first, under the cursor", 5, "", 0, 0, {YES}, "bcde", 0, 0},
        {"the only one", 1, "", 0, 0, {YES}, "", 0, 0},
        {"No, then Yes", 5, "bd", 0, 0, {NO, YES}, "abce", 0, 0},
        {"All at the first", 5, "ace", 1, 0, {ALL}, "bd", 0, 0},
        {"ESC at the first", 5, "bcd", 0, 0, {STOP}, "abcde", 0, 0},
        {"Yes, then ESC", 5, "bc", 4, 0, {YES, STOP}, "acde", 2, 0},
        {"the top row", 25, "", 5, 5, {YES}, "abcdeghijklmnopqrstuvwxy", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.records, c.marked, c.cursor, c.top);
        std::vector<int> keys{KEY_F8};
        for (const auto& answer : c.answers) {
            keys.insert(keys.end(), answer.begin(), answer.end());
        }
        screens.clear();
        run_miv(keys);
        std::string expected = c.after;
        EXPECT_EQ(records_in("d.grp"), expected);
        EXPECT_TRUE(valid_group("d.grp"));
        EXPECT_EQ(miv_list.count, int(expected.size()));
        EXPECT_EQ(miv_list.cursor, c.cursor_after);
        EXPECT_EQ(miv_list.top, c.top_after);
        // The marks left are those of the MIVs that stay.
        for (int i = 0; i < miv_list.count; ++i) {
            // The old mark is looked up by letter, since rows shift: after "No, then Yes" b,
            // answered No, is still marked on row 1.
            bool was_marked = std::string(c.marked).find(expected[size_t(i)]) != std::string::npos;
            EXPECT_EQ(miv_marks[i], was_marked ? 1 : 0) << "mark of " << expected[size_t(i)];
        }
        close_group();
    }
}

// Many deletions near the end leave the rows filled, not one MIV on screen.
TEST_F(MivDeleteTest, AfterManyDeletionsTheListFillsItsRows)
{
    prepare(49, "", 48, 30);
    // Set by row, because prepare takes letters and these records lie past 'z'. Rows 29 to 48 are
    // 20 MIVs, which leaves 29.
    for (int i = 29; i < 49; ++i) {
        miv_marks[i] = 1;
    }
    run_miv({KEY_F8, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(miv_list.count, 29);
    EXPECT_EQ(miv_list.cursor, 28);
    // With 19 rows in view, top 10 shows MIVs 10 to 28 and the cursor sits on the lowest.
    EXPECT_EQ(miv_list.top, 29 - 19);
    close_group();
}

TEST_F(MivDeleteTest, OneMivIsAskedWithoutAll)
{
    prepare(5, "", 2);
    run_miv({KEY_F8, KEY_ENTER});
    const Screen& question = screen_with("Delete c.gif?");
    EXPECT_TRUE(question.has(" Yes "));
    EXPECT_FALSE(question.has(" All"));
    close_group();
    screens.clear();
    prepare(5, "ab", 2);
    // Marks win over the cursor, so a and b are asked about and c is not. Each Enter takes the
    // offered No, which goes on to the next MIV.
    run_miv({KEY_F8, KEY_ENTER, KEY_ENTER});
    EXPECT_TRUE(screen_with("Delete a.gif?").has(" All"));
    EXPECT_TRUE(shown("Delete b.gif?"));
}

TEST_F(MivDeleteTest, EscPressedDuringTheDeletionsStopsThem)
{
    prepare(5, "abcd", 4);
    int waits = 0;
    // run_miv feeds one key per wait, but here ESC must already be queued while the MIVs are being
    // deleted. Wait 1 gives F8, waits 2 and 3 move to All, wait 4 queues Enter and ESC together,
    // and later waits send Tab to leave. Only a is deleted before ESC takes effect.
    headless_on_wait([&] {
        ++waits;
        if (waits == 1) {
            headless_key(KEY_F8);
        } else if (waits < 4) {
            headless_key(KEY_DOWN);
        } else if (waits == 4) {
            headless_keys({KEY_ENTER, KEY_ESC}); // All, and ESC already waiting
        } else {
            headless_key(KEY_TAB);
        }
    });
    run_miv_panel();
    EXPECT_EQ(records_in("d.grp"), "bcde");
    EXPECT_TRUE(valid_group("d.grp"));
}

// The group is written anew from a, c and d; reading c's header fails. The
// deletion does not happen at all: no record is lost or doubled.
TEST_F(MivDeleteTest, AFailedReadIsReportedAndLeavesTheGroupAsItWas)
{
    prepare(4, "b", 0);
    // Two reads of d.grp pass, then the third fails, once.
    dos_inject_fault(DosFault{"d.grp", DosOp::READ, EIO, 2, 1, 0});
    // Up and Enter answer Yes for b, ESC gives up the failed read, and the last Enter takes the
    // message.
    run_miv({KEY_F8, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ENTER});
    EXPECT_TRUE(shown("Hardware error"));
    EXPECT_TRUE(shown("Can't update group file"));
    EXPECT_EQ(records_in("d.grp"), "abcd");
    EXPECT_TRUE(valid_group("d.grp"));
    EXPECT_FALSE(exists("d.gr$")) << "the file written beside is left behind";
    EXPECT_EQ(miv_list.count, 4);
    EXPECT_EQ(miv_marks[1], 1) << "b is still there and still marked";
}
