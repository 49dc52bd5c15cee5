// The program stopped dead, as by SIGKILL, at every write of every command
// that changes the group: before the write, and with half of its bytes
// written. Afterwards the group file holds every record it held before,
// each exactly once and whole (those a deletion took, and no other, may be
// gone; the MIV being added may be there, last), its count and length agree
// (an append may leave its stray tail behind), and it opens again with
// every record readable.
#include "panels/command_runs.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include <string>

namespace {

struct Command {
    const Operation* operation;
    bool deletes; // records go, first to last
    bool adds;    // a new record may come, last
};

const Command COMMANDS[] = {
    {&ADD_TO_GROUP, false, true},
    {&DELETE_MIVS, true, false},
    {&MOVE_SELECTED, false, false},
    {&MODIFY_GROUP, false, false},
};

} // namespace

class KillTableTest : public CommandRunTest {
  protected:
    // The group file as it must be after a stop at any moment of `c`.
    ::testing::AssertionResult group_whole(const Command& c)
    {
        std::string bytes = group_bytes();
        if (bytes.size() < GROUP_HEADER_BYTES ||
            bytes.compare(0, 6, std::string("KWZVL\0", 6)) != 0) {
            return ::testing::AssertionFailure() << "no group header";
        }
        GroupHeader h = group_header_in(bytes);
        uint64_t counted = group_size(h.miv_count);
        uint64_t stray = bytes.size() - counted;
        if (bytes.size() < counted || (stray != 0 && !(c.adds && stray <= GRAY_RECORD))) {
            return ::testing::AssertionFailure() << "the group file is " << bytes.size()
                                                 << " bytes for " << h.miv_count << " records";
        }
        std::string seen;
        for (int i = 0; i < h.miv_count; i++) {
            std::string record = bytes.substr(group_size(i), GRAY_RECORD);
            int n = record[0] - 'a';
            bool added =
                c.adds && i == GROUP_MIVS && record.substr(0, 8) == std::string("pic.gif") + '\0';
            if (!added && (n < 0 || n >= GROUP_MIVS || record != record_of(n))) {
                return ::testing::AssertionFailure() << "record " << i << " is not whole";
            }
            if (!added && seen.find(record[0]) != std::string::npos) {
                return ::testing::AssertionFailure() << "record " << record[0] << " is there twice";
            }
            seen += added ? 'p' : record[0];
        }
        // Every record is there, but for the first ones a deletion took.
        std::string kept = std::string("abcde").substr(c.deletes ? GROUP_MIVS - seen.size() : 0);
        for (char letter : kept) {
            if (seen.find(letter) == std::string::npos) {
                return ::testing::AssertionFailure()
                       << "record " << letter << " is lost (" << seen << ")";
            }
        }
        if (c.deletes && seen != kept) {
            return ::testing::AssertionFailure() << "records out of order: " << seen;
        }
        return ::testing::AssertionSuccess();
    }

    // Opened again, as a new run would: every counted record reads whole.
    ::testing::AssertionResult opens_again()
    {
        dos_reset();
        group = OpenGroup{};
        if (!open_group("TEST")) {
            return ::testing::AssertionFailure() << "the group does not open again";
        }
        bool all = group.header.miv_count == header_in(GROUP_FILE).miv_count;
        for (int i = 0; all && i < group.header.miv_count; i++) {
            all = get_record(i);
        }
        close_group();
        if (!all) {
            return ::testing::AssertionFailure() << "a record does not read again";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(KillTableTest, EveryWriteOfEveryGroupCommandCanBeTheLast)
{
    for (const Command& c : COMMANDS) {
        const Operation& op = *c.operation;
        int writes = 0;
        for (int n = 1;; n++) {
            bool stopped = false;
            for (bool half : {false, true}) {
                SCOPED_TRACE(std::string(op.name) + ", write " + std::to_string(n) +
                             (half ? ", half of it done" : ", before it"));
                fresh();
                RunResult r = run_command(op, [&] { dos_stop_at_write(n, half); }, {});
                stopped = r.stopped;
                if (!stopped) {
                    // No write was left to stop at: the command ran to its end.
                    EXPECT_EQ(r.code, 0);
                    EXPECT_EQ(first_letters(), op.clean_records);
                    break;
                }
                EXPECT_TRUE(group_whole(c));
                EXPECT_TRUE(opens_again());
            }
            if (!stopped) {
                break;
            }
            writes++;
        }
        EXPECT_GT(writes, 0) << op.name << " wrote nothing";
    }
}
