// A deletion and a move where the disk has no room for the group written
// anew: they are made in place, record by record, with endings held, and
// the group keeps every record it should, once.
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/group_fixture.h"
#include "store/group_store.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const GroupHeader FIVE = group_header(GROUP_GRAY, 72, 54, 5);
const int16_t LAST_FIRST[] = {4, 0, 1, 2, 3};

volatile sig_atomic_t ending_came = 0;

} // namespace

class FullDiskTest : public GroupTest {
  protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        start_text_ui();
        headless_on_wait([this] {
            shown += headless_screen();
            headless_key(KEY_ENTER);
        });
    }
    void TearDown() override
    {
        headless_on_wait(nullptr);
        close_group();
        if (mounted) {
            umount2(host("small").c_str(), MNT_DETACH);
        }
        GroupTest::TearDown();
    }
    // A tmpfs of `kilobytes` at C:\SMALL, the group path; false when it
    // cannot be mounted (only root may).
    bool mount_small(int kilobytes)
    {
        make_dir("small");
        std::string size = "size=" + std::to_string(kilobytes) + "k";
        mounted =
            geteuid() == 0 && mount("tmpfs", host("small").c_str(), "tmpfs", 0, size.c_str()) == 0;
        strcpy(group_path, "C:\\SMALL");
        return mounted;
    }
    uint64_t free_bytes()
    {
        struct statvfs fs;
        return statvfs(host("small").c_str(), &fs) == 0 ? uint64_t(fs.f_bavail) * fs.f_frsize : 0;
    }

    bool mounted = false;
    std::string shown;
};

// The case: a 96 KB group with much less free than a copy needs.
TEST_F(FullDiskTest, DeleteAndMoveOnASmallFullFileSystem)
{
    if (!mount_small(128)) {
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (it takes root)";
    }
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 24);
    write_group("small/f.grp", h);
    ASSERT_LT(free_bytes(), group_size(24)) << "the disk has room for a copy";
    ASSERT_TRUE(open_group("f"));

    EXPECT_TRUE(delete_record(3));
    std::vector<int> left;
    for (int i = 0; i < 24; i++) {
        if (i != 3) {
            left.push_back(i);
        }
    }
    EXPECT_EQ(record_numbers("small/f.grp"), left);
    EXPECT_TRUE(valid_group("small/f.grp"));

    const int16_t order[] = {22, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                             11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    ASSERT_LT(free_bytes(), group_size(23)) << "the disk has room for a copy";
    EXPECT_TRUE(rewrite_records(order, 23, 0));
    std::rotate(left.begin(), left.end() - 1, left.end());
    EXPECT_EQ(record_numbers("small/f.grp"), left);
    EXPECT_TRUE(valid_group("small/f.grp"));
    EXPECT_FALSE(std::filesystem::exists(host("small/f.gr$")));
    EXPECT_EQ(shown, "") << "a message was shown";
}

// The disk fills while the new file is written (in its header, in a record,
// with a few bytes of it written or none): the change is made in place.
TEST_F(FullDiskTest, ANewFileWithoutRoomGivesWayToTheChangeInPlace)
{
    struct Full {
        const char* what;
        int skip; // writes of the new file let through
        int partial;
    };
    const Full cases[] = {{"header", 0, 0}, {"a record", 3, 100}, {"the last record", 8, 7}};
    for (const Full& c : cases) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (move ? ", move" : ", delete"));
            write_group("d.grp", FIVE);
            ASSERT_TRUE(open_group("d"));
            dos_inject_fault(DosFault{"d.gr$", DosOp::WRITE, ENOSPC, c.skip, 1, c.partial});
            EXPECT_TRUE(move ? rewrite_records(LAST_FIRST, 5, 0) : delete_record(1));
            EXPECT_EQ(dos_faults_left(), 0) << "the disk never filled";
            dos_clear_faults();
            std::vector<int> after =
                move ? std::vector<int>{4, 0, 1, 2, 3} : std::vector<int>{0, 2, 3, 4};
            EXPECT_EQ(record_numbers("d.grp"), after);
            EXPECT_TRUE(valid_group("d.grp"));
            EXPECT_FALSE(std::filesystem::exists(host("d.gr$")));
            close_group();
        }
    }
    EXPECT_EQ(shown, "") << "a message was shown";
}

// A request to end that comes while records are moved in place waits until
// they are all in place.
TEST_F(FullDiskTest, AnEndingWaitsForTheChangeInPlace)
{
    signal(SIGUSR1, [](int) { ending_came = 1; });
    write_group("d.grp", FIVE);
    ASSERT_TRUE(open_group("d"));
    dos_inject_fault(DosFault{"d.gr$", DosOp::WRITE, ENOSPC, 0, 1, 0});
    // A hardware error in the middle of the records moved in place: its
    // handler sees whether an ending would wait, and asks to end.
    static bool deferred = false;
    deferred = false;
    dos_set_vector(0x24, [] {
        deferred = ending_deferred(SIGUSR1);
        return CRIT_RETRY;
    });
    dos_inject_fault(DosFault{"d.grp", DosOp::WRITE, EIO, 2, 1, 0});
    ending_came = 0;
    EXPECT_TRUE(delete_record(0));
    EXPECT_TRUE(deferred);
    EXPECT_EQ(ending_came, 1) << "the ending did not come once the change was done";
    EXPECT_EQ(record_numbers("d.grp"), (std::vector<int>{1, 2, 3, 4}));
    signal(SIGUSR1, SIG_DFL);
}

// A move in place that cannot read a record part way puts the record it
// holds in the place left free: every record is still there once.
TEST_F(FullDiskTest, AMoveInPlaceCutShortKeepsEveryRecordOnce)
{
    install_graphics_error_handler();
    for (int reads = 0; reads < 8; reads++) {
        SCOPED_TRACE(reads);
        write_group("d.grp", FIVE);
        ASSERT_TRUE(open_group("d"));
        dos_inject_fault(DosFault{"d.gr$", DosOp::WRITE, ENOSPC, 0, 1, 0});
        // The header is read again first, then the records as they move.
        dos_inject_fault(DosFault{"d.grp", DosOp::READ, EIO, 1 + reads, 1, 0});
        rewrite_records(LAST_FIRST, 5, 0);
        dos_clear_faults();
        take_critical_error();
        std::vector<int> numbers = record_numbers("d.grp");
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_TRUE(valid_group("d.grp"));
        close_group();
    }
}
