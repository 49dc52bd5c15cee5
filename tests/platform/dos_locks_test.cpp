// Locks between handles and programs, and what a handle is open on.
#include "platform/dos.h"
#include "support/machine.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DosLocksTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        write_file("f.grp", "group");
        dos_set_sharing_retry(0, 0); // refused at once
    }
    uint16_t open_f()
    {
        uint16_t handle = 0;
        EXPECT_EQ(dos_open("F.GRP", DOS_OPEN_READWRITE, &handle), DOS_OK);
        return handle;
    }
};

// A lock belongs to its handle: another handle of the same program is
// refused, and closing a third handle of the file does not drop it.
TEST_F(DosLocksTest, ALockHoldsAgainstOtherHandlesUntilUnlockedOrClosed)
{
    uint16_t a = open_f(), b = open_f();
    ASSERT_EQ(dos_lock(a, 0, DOS_WHOLE_FILE), DOS_OK);
    EXPECT_EQ(dos_lock(a, 0, DOS_WHOLE_FILE), DOS_OK) << "the holder may lock again";
    EXPECT_EQ(dos_lock(b, 0, DOS_WHOLE_FILE), DOSERR_LOCK_VIOLATION);
    dos_close(open_f());
    EXPECT_EQ(dos_lock(b, 0, 1), DOSERR_LOCK_VIOLATION);
    EXPECT_EQ(dos_unlock(a, 0, DOS_WHOLE_FILE), DOS_OK);
    EXPECT_EQ(dos_lock(b, 0, DOS_WHOLE_FILE), DOS_OK);
    dos_close(b);
    EXPECT_EQ(dos_lock(a, 0, DOS_WHOLE_FILE), DOS_OK);
    EXPECT_EQ(dos_lock(999, 0, 1), DOSERR_INVALID_HANDLE);
}

// Another program, with a plain record lock of its own: refused while it
// holds the file, waited for when retries are allowed.
TEST_F(DosLocksTest, AnotherProgramsLockIsRefusedThenWaitedFor)
{
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    std::string path = host("f.grp").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = open(path.c_str(), O_RDWR);
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        char byte = fcntl(fd, F_SETLK, &region) == 0 ? 'L' : 'E';
        (void)!write(locked[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        usleep(50 * 1000); // the parent is waiting meanwhile
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'L');
    uint16_t handle = open_f();
    EXPECT_EQ(dos_lock(handle, 0, DOS_WHOLE_FILE), DOSERR_LOCK_VIOLATION);
    dos_set_sharing_retry(500, 10);
    ASSERT_EQ(write(release[1], "r", 1), 1);
    EXPECT_EQ(dos_lock(handle, 0, DOS_WHOLE_FILE), DOS_OK);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]}) {
        close(fd);
    }
}

// A file system without record locks answers as DOS without SHARE; a
// hardware error asks, and Ignore passes the lock as made.
TEST_F(DosLocksTest, FileSystemsWithoutLocksAnswerInvalidFunction)
{
    uint16_t handle = open_f();
    for (int error : {ENOLCK, EOPNOTSUPP}) {
        dos_inject_fault(DosFault{"f.grp", DosOp::LOCK, error, 0, 1, 0});
        EXPECT_EQ(dos_lock(handle, 0, DOS_WHOLE_FILE), DOSERR_INVALID_FUNCTION) << error;
    }
    dos_set_vector(0x24, [] { return CRIT_IGNORE; });
    dos_inject_fault(DosFault{"f.grp", DosOp::LOCK, EIO, 0, 1, 0});
    EXPECT_EQ(dos_lock(handle, 0, DOS_WHOLE_FILE), DOS_OK);
    dos_set_vector(0x24, [] { return CRIT_FAIL; });
    dos_inject_fault(DosFault{"f.grp", DosOp::LOCK, EIO, 0, 1, 0});
    EXPECT_EQ(dos_lock(handle, 0, DOS_WHOLE_FILE), DOSERR_FAIL_ON_INT24);
}

TEST_F(DosLocksTest, AHandleNamesItsFileUntilAnotherTakesItsPlace)
{
    std::filesystem::create_symlink(host("f.grp"), host("link.grp"));
    std::filesystem::create_hard_link(host("f.grp"), host("hard.grp"));
    uint16_t handle = open_f();
    EXPECT_TRUE(dos_handle_names(handle, "F.GRP"));
    EXPECT_TRUE(dos_handle_names(handle, "LINK.GRP"));
    EXPECT_TRUE(dos_handle_names(handle, "HARD.GRP"));
    EXPECT_EQ(dos_link_count(handle), 2);
    write_file("new.grp", "new");
    std::filesystem::rename(host("new.grp"), host("f.grp"));
    EXPECT_FALSE(dos_handle_names(handle, "F.GRP"));
    EXPECT_FALSE(dos_handle_names(handle, "LINK.GRP"));
    EXPECT_TRUE(dos_handle_names(handle, "HARD.GRP"));
    EXPECT_EQ(dos_link_count(handle), 1);
    std::filesystem::remove(host("f.grp"));
    EXPECT_FALSE(dos_handle_names(handle, "F.GRP"));
}

} // namespace
