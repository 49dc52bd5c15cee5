#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "store/group_fixture.h"
#include "store/group_store.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstring>
#include <filesystem>

using GroupRecordsTest = GroupTest;

static const GroupHeader GRAY = group_header(GROUP_GRAY, 72, 54, 0);

TEST_F(GroupRecordsTest, AppendsToANewGroup)
{
    write_group("new.grp", GRAY);
    ASSERT_EQ(file_length("new.grp"), 40u);
    ASSERT_TRUE(open_group("new"));
    for (int i = 0; i < 3; i++) {
        prepare_record(GRAY, i);
        ASSERT_TRUE(put_record(-1));
        EXPECT_EQ(int(group.header.miv_count), i + 1);
        EXPECT_EQ(count_in_file("new.grp"), i + 1);
        EXPECT_EQ(file_length("new.grp"), group_size(i + 1));
    }
    EXPECT_EQ(record_numbers("new.grp"), (std::vector<int>{0, 1, 2}));

    memset(&current_header, 0, sizeof current_header);
    ASSERT_TRUE(get_record(1));
    EXPECT_STREQ(current_header.pic_name, "pic1.gif");
    EXPECT_EQ(int(current_header.pic_width), 641);
    EXPECT_EQ(pixel_block[GRAY_RECORD - 42], 8);
    EXPECT_FALSE(get_record(3));
    EXPECT_FALSE(get_record(-1));
}

TEST_F(GroupRecordsTest, PutsARecordInPlace)
{
    GroupHeader h = group_header(GROUP_DITHERED, 80, 60, 3);
    write_group("g.grp", h);
    ASSERT_TRUE(open_group("g"));
    prepare_record(h, 7);
    EXPECT_TRUE(put_record(1));
    EXPECT_EQ(record_numbers("g.grp"), (std::vector<int>{0, 7, 2}));
    // A place that is not counted is not written: the file never grows.
    EXPECT_FALSE(put_record(3));
    EXPECT_EQ(file_length("g.grp"), group_size(3, miv_record_size(h)));
}

struct DeleteCase {
    const char* what;
    uint16_t count;
    int deleted;
    std::vector<int> left;
};

TEST_F(GroupRecordsTest, DeleteMovesTheLaterRecordsDown)
{
    const DeleteCase cases[] = {
        {"first", 4, 0, {1, 2, 3}},
        {"middle", 4, 2, {0, 1, 3}},
        {"last", 4, 3, {0, 1, 2}},
        {"only", 1, 0, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        GroupHeader h = group_header(GROUP_GRAY, 72, 54, c.count);
        write_group("d.grp", h);
        ASSERT_TRUE(open_group("d"));
        EXPECT_TRUE(delete_record(c.deleted));
        EXPECT_EQ(int(group.header.miv_count), c.count - 1);
        EXPECT_EQ(count_in_file("d.grp"), c.count - 1);
        EXPECT_EQ(file_length("d.grp"), group_size(c.count - 1));
        EXPECT_EQ(record_numbers("d.grp"), c.left);
        close_group();
    }
}

TEST_F(GroupRecordsTest, DeleteOfNoRecordChangesNothing)
{
    write_group("d.grp", group_header(GROUP_GRAY, 72, 54, 2));
    std::string before = read_file("d.grp");
    ASSERT_TRUE(open_group("d"));
    EXPECT_FALSE(delete_record(2));
    EXPECT_FALSE(delete_record(-1));
    EXPECT_EQ(int(group.header.miv_count), 2);
    EXPECT_EQ(read_file("d.grp"), before);
}

TEST_F(GroupRecordsTest, RewritesTheFittedHeaderWithTheNextChange)
{
    for (int i = 0; i < MODES_256; i++) {
        mode_table.modes_256[i].usable = i < 2;
    }
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 1);
    h.display_mode = 4;
    h.reserved[0] = 0x77;
    write_group("h.grp", h);
    std::string before = read_file("h.grp");
    ASSERT_TRUE(open_group("h"));
    EXPECT_EQ(group.header.display_mode, 1);
    EXPECT_EQ(read_file("h.grp"), before);
    // Written anew in the same order and count (as a move does), the file
    // keeps its own header.
    const int16_t same_order[] = {0};
    ASSERT_TRUE(rewrite_records(same_order, 1, 0));
    EXPECT_EQ(read_file("h.grp"), before);

    prepare_record(h, 1);
    ASSERT_TRUE(put_record(-1));
    GroupHeader written;
    memcpy(&written, read_file("h.grp").data(), sizeof written);
    h.miv_count = 2;
    h.display_mode = 1;
    EXPECT_EQ(memcmp(&written, &h, sizeof h), 0);
}

// The message box of a failed append waits for a key.
class GroupFailureTest : public GroupTest {
  protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        start_text_ui();
    }
    // Appends record i expecting the failure message; the file must keep
    // exactly its counted records.
    void expect_failed_append(const std::string& name, int i, uint16_t count)
    {
        prepare_record(GRAY, i);
        std::string shown;
        headless_on_wait([&] {
            shown = headless_screen();
            headless_key(13);
        });
        EXPECT_FALSE(put_record(-1));
        headless_on_wait(nullptr);
        EXPECT_NE(shown.find("Can't update group"), std::string::npos);
        EXPECT_EQ(int(group.header.miv_count), count);
        EXPECT_EQ(count_in_file(name), count);
        EXPECT_EQ(file_length(name), group_size(count));
    }
};

TEST_F(GroupFailureTest, DiskFullOnAppendLeavesTheCountedRecords)
{
    struct Full {
        const char* what;
        int skip; // writes let through: 0 hits the MIV header, 1 its pixels
        int partial;
    };
    const Full cases[] = {{"header cut", 0, 20}, {"pixels cut", 1, 1000}, {"nothing", 1, 0}};
    for (const Full& c : cases) {
        SCOPED_TRACE(c.what);
        GroupHeader h = GRAY;
        h.miv_count = 1;
        write_group("full.grp", h);
        ASSERT_TRUE(open_group("full"));
        dos_inject_fault(DosFault{"full.grp", DosOp::WRITE, ENOSPC, c.skip, 1, c.partial});
        expect_failed_append("full.grp", 1, 1);
        dos_clear_faults();
        prepare_record(GRAY, 1);
        EXPECT_TRUE(put_record(-1));
        EXPECT_EQ(file_length("full.grp"), group_size(2));
        EXPECT_EQ(record_numbers("full.grp"), (std::vector<int>{0, 1}));
        close_group();
    }
}

// Whatever follows the counted records (what an append broken off leaves)
// is ignored at the opening and written over by the next append, which
// cuts what is left of it: that append succeeds, and the file ends with
// whole records only.
TEST_F(GroupFailureTest, AStrayTailIsWrittenOverByTheNextAppend)
{
    for (int stray : {7, 100, int(GRAY_RECORD) + 5}) {
        SCOPED_TRACE(stray);
        GroupHeader h = GRAY;
        h.miv_count = 2;
        write_group("s.grp", h, std::string(size_t(stray), 'x'));
        ASSERT_TRUE(open_group("s"));
        EXPECT_EQ(int(group.header.miv_count), 2);
        prepare_record(GRAY, 2);
        bool asked = false;
        headless_on_wait([&] {
            asked = true;
            headless_key(13);
        });
        EXPECT_TRUE(put_record(-1));
        headless_on_wait(nullptr);
        EXPECT_FALSE(asked) << "a message was shown";
        EXPECT_EQ(record_numbers("s.grp"), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(valid_group("s.grp"));
        close_group();
    }
}

TEST_F(GroupFailureTest, FullGroupTakesNoMoreRecords)
{
    GroupHeader h = group_header(GROUP_GRAY, 1, 1, MAX_MIVS);
    write_group("max.grp", h);
    ASSERT_TRUE(open_group("max"));
    headless_keys({13});
    EXPECT_FALSE(put_record(-1));
    EXPECT_EQ(int(group.header.miv_count), MAX_MIVS);
    EXPECT_EQ(file_length("max.grp"), group_size(MAX_MIVS, 42));
}

TEST_F(GroupFailureTest, HardwareErrorOnReadAsksAndFailsTheRead)
{
    write_group("e.grp", group_header(GROUP_GRAY, 72, 54, 3));
    ASSERT_TRUE(open_group("e"));
    install_text_error_handler();
    take_critical_error();
    dos_inject_fault(DosFault{"e.grp", DosOp::READ, EIO, 1, 1, 0});
    std::string shown;
    headless_on_wait([&] {
        shown = headless_screen();
        headless_key(27); // ESC answers Fail
    });
    EXPECT_FALSE(get_record(0)); // the pixels fail
    headless_on_wait(nullptr);
    EXPECT_NE(shown.find("Hardware error"), std::string::npos);
    EXPECT_TRUE(take_critical_error());
    EXPECT_TRUE(get_record(0));
    EXPECT_FALSE(take_critical_error());
}

// The file is written anew from records 0, 2 and 3; reading record 3
// fails. Nothing is lost: the group stays as it was.
TEST_F(GroupRecordsTest, DeleteThatCannotReadLeavesTheGroupAsItWas)
{
    write_group("e.grp", group_header(GROUP_GRAY, 72, 54, 4));
    std::string before = read_file("e.grp");
    ASSERT_TRUE(open_group("e"));
    install_graphics_error_handler();
    dos_inject_fault(DosFault{"e.grp", DosOp::READ, EIO, 4, 1, 0});
    EXPECT_FALSE(delete_record(1));
    EXPECT_EQ(dos_faults_left(), 0);
    EXPECT_EQ(int(group.header.miv_count), 4);
    EXPECT_EQ(read_file("e.grp"), before);
    EXPECT_FALSE(std::filesystem::exists(host("e.gr$")));
    EXPECT_TRUE(take_critical_error());
    EXPECT_TRUE(delete_record(1)); // the store goes on with the file as it was
    EXPECT_EQ(record_numbers("e.grp"), (std::vector<int>{0, 2, 3}));
}

// A failed or ignored call of a deletion (the lock, the header read again,
// the records read from the group file, the new file put in its place, the
// old handle closed): the count in memory, the count in the file and the
// length stay together.
TEST_F(GroupFailureTest, DeleteKeepsCountAndLengthTogetherWhenACallFails)
{
    install_text_error_handler();
    for (int answer : {KEY_ESC, KEY_ENTER}) { // Fail, Ignore
        int calls = 0;
        for (int skip = 0;; skip++) {
            SCOPED_TRACE("call " + std::to_string(skip) +
                         (answer == KEY_ESC ? " Fail" : " Ignore"));
            write_group("d.grp", group_header(GROUP_GRAY, 72, 54, 3));
            ASSERT_TRUE(open_group("d"));
            dos_inject_fault(DosFault{"d.grp", DosOp::ANY, EIO, skip, 1, 0});
            headless_on_wait([&] { headless_key(answer); });
            bool deleted = delete_record(1);
            headless_on_wait(nullptr);
            bool fired = dos_faults_left() == 0;
            dos_clear_faults();
            take_critical_error();
            uint16_t count = group.header.miv_count;
            EXPECT_EQ(count_in_file("d.grp"), count);
            EXPECT_EQ(file_length("d.grp"), group_size(count));
            EXPECT_EQ(deleted, count == 2);
            close_group();
            if (!fired) {
                EXPECT_TRUE(deleted);
                break;
            }
            calls++;
        }
        EXPECT_GT(calls, 5);
    }
}

// A move answered with Ignore leaves the file pointer where it was: the
// header must not be written there (at the end of the file), nor a record.
// Whichever move of an append is ignored, the append either succeeds or
// fails with the message, and the file keeps exactly its counted records.
TEST_F(GroupFailureTest, AnIgnoredMoveNeverMisplacesAnAppend)
{
    install_text_error_handler();
    for (int skip = 0;; skip++) {
        SCOPED_TRACE("move " + std::to_string(skip));
        GroupHeader h = GRAY;
        h.miv_count = 1;
        write_group("i.grp", h);
        ASSERT_TRUE(open_group("i"));
        dos_inject_fault(DosFault{"i.grp", DosOp::SEEK, EIO, skip, 1, 0});
        prepare_record(GRAY, 1);
        std::string shown;
        headless_on_wait([&] {
            shown += headless_screen();
            headless_key(KEY_ENTER); // Ignore, then the message
        });
        bool appended = put_record(-1);
        headless_on_wait(nullptr);
        bool fired = dos_faults_left() == 0;
        dos_clear_faults();
        int count = appended ? 2 : 1;
        EXPECT_EQ(int(group.header.miv_count), count);
        EXPECT_EQ(count_in_file("i.grp"), count);
        EXPECT_EQ(record_numbers("i.grp"),
                  appended ? (std::vector<int>{0, 1}) : std::vector<int>{0});
        EXPECT_EQ(appended, shown.find("Can't update group") == std::string::npos);
        close_group();
        if (!fired) {
            EXPECT_TRUE(appended);
            break;
        }
    }
}
