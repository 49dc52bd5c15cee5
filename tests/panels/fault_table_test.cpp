// Disk full and hardware errors at every file call of the commands that
// write. Each command runs in the whole program once per fault kind and per
// call it makes, with the fault on that call. Afterwards the group file
// opens and its length agrees with its header, a Targa file that was not
// reported as failed is whole, and the main loop still answers keys.
#include "panels/command_runs.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FaultKind {
    const char* name;
    DosOp op;
    int host_errno;
    int partial_bytes;
    std::vector<int> answer; // to the "Hardware error" prompt
};

const FaultKind KINDS[] = {
    {"disk full, nothing written", DosOp::WRITE, ENOSPC, 0, {}},
    {"disk full, part written", DosOp::WRITE, ENOSPC, 5, {}},
    {"hardware error, Fail", DosOp::ANY, EIO, 0, {KEY_DOWN, KEY_DOWN, KEY_ENTER}},
    {"hardware error, Retry", DosOp::ANY, EIO, 0, {KEY_DOWN, KEY_ENTER}},
    {"hardware error, Ignore", DosOp::ANY, EIO, 0, {KEY_ENTER}},
};

const Operation* const OPERATIONS[] = {&ADD_TO_GROUP, &DELETE_MIVS, &MOVE_SELECTED, &F9_AT_PAGE_END,
                                       &SAVE_SETUP};

constexpr uint64_t TARGA_SIZE = 18 + 768 + 320 * 200; // display mode 0 is 320 x 200

} // namespace

class FaultTableTest : public CommandRunTest {
  protected:
    // The group file opens, and its length is exactly its counted records.
    ::testing::AssertionResult group_sound()
    {
        ::testing::AssertionResult whole = valid_group(GROUP_FILE);
        if (!whole) {
            return whole;
        }
        bool opens = open_group("TEST");
        close_group();
        if (!opens) {
            return ::testing::AssertionFailure() << "the group file does not open";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(FaultTableTest, EveryCallOfEveryWritingCommandFailsSafely)
{
    for (const Operation* operation : OPERATIONS) {
        const Operation& op = *operation;
        for (const FaultKind& kind : KINDS) {
            int calls = 0;
            for (int skip = 0;; skip++) {
                SCOPED_TRACE(std::string(op.name) + ", " + kind.name + ", call " +
                             std::to_string(skip));
                fresh();
                RunResult r = run_command(
                    op,
                    [&] {
                        dos_inject_fault(
                            DosFault{"", kind.op, kind.host_errno, skip, 1, kind.partial_bytes});
                    },
                    kind.answer);
                EXPECT_EQ(r.code, 0)
                    << "the program did not end normally after " << r.waits << " waits";
                EXPECT_TRUE(r.answered) << "the main loop did not answer Tab and ESC";
                EXPECT_TRUE(group_sound());
                if (op.at_page_end && !r.targa_failed) {
                    std::string targa = host("vimbral/vl00.tga").string();
                    EXPECT_TRUE(std::filesystem::exists(targa));
                    EXPECT_EQ(std::filesystem::file_size(targa), TARGA_SIZE)
                        << "a Targa file reported as written is not whole";
                }
                if (!r.fired) {
                    // No call was left to fail: the command ran as it should.
                    EXPECT_EQ(first_letters(), op.clean_records);
                    break;
                }
                calls++;
            }
            EXPECT_GT(calls, 0) << op.name << " made no call a fault of kind " << kind.name
                                << " could hit";
        }
    }
}
