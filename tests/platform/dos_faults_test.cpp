// Injected host errors: critical errors through INT 24h, disk full, refusals.
#include "platform/dos.h"
#include "support/machine.h"
#include <cerrno>
#include <string>

namespace {

// Injects host errors into the DOS calls and checks what the caller gets: an answer worked out
// through the INT 24h handler, a plain DOS error code, or a short write that still counts as
// success. A test arms a DosFault, makes the call, then compares the result with handler_calls to
// see whether the handler was asked. The handler takes no arguments, so its answer and its call
// count are shared globals. SetUp clears the count but not the answer, so a test that depends on
// the answer sets it first. The last test arms a stop at a numbered write instead of a fault.
int handler_answer = CRIT_FAIL;
int handler_calls = 0;

int test_critical_handler()
{
    handler_calls++;
    return handler_answer;
}

class DosFaultsTest : public MachineTest {
  protected:
    // The ten bytes of pic.gif matter: later tests check that length, and what is left after a
    // partial write or a cut. The handler set here stays until a test calls dos_reset.
    void SetUp() override
    {
        MachineTest::SetUp();
        handler_calls = 0;
        dos_set_vector(0x24, test_critical_handler);
        write_file("pic.gif", "GIF89a....");
    }
    // Goes through dos_open itself, so an armed OPEN fault strikes in here. The check is EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value; after a failure
    // the handle is 0.
    uint16_t open_pic()
    {
        uint16_t handle = 0;
        EXPECT_EQ(dos_open("PIC.GIF", DOS_OPEN_READWRITE, &handle), DOS_OK);
        return handle;
    }
    // The filter is the lower-case host name although the tests open PIC.GIF. A count of 1 fails
    // one call, and -1 goes on failing until dos_clear_faults. Tests change skip and partial_bytes
    // on the returned copy.
    static DosFault fault(DosOp op, int error, int count = 1)
    {
        DosFault f;
        f.path_contains = "pic.gif";
        f.op = op;
        f.host_errno = error;
        f.count = count;
        return f;
    }
};

TEST_F(DosFaultsTest, ReadErrorAnsweredByTheHandler)
{
    struct Case {
        int answer;
        int error;
        uint16_t done;
        int calls;
    };
    const Case cases[] = {
        {CRIT_FAIL, DOSERR_FAIL_ON_INT24, 0, 1},
        {CRIT_IGNORE, DOS_OK, 0, 1}, // ignored: the read reports nothing
        {CRIT_RETRY, DOS_OK, 6, 1},  // the fault was once only: the retry reads
    };
    for (const Case& c : cases) {
        handler_answer = c.answer;
        handler_calls = 0;
        uint16_t handle = open_pic();
        dos_inject_fault(fault(DosOp::READ, EIO));
        char bytes[6];
        // Starts at 99 to show that the call stores a count even when it fails or is ignored: both
        // must give 0.
        uint16_t done = 99;
        EXPECT_EQ(dos_read(handle, bytes, 6, &done), c.error) << c.answer;
        EXPECT_EQ(done, c.done) << c.answer;
        EXPECT_EQ(handler_calls, c.calls) << c.answer;
        dos_close(handle);
        dos_clear_faults();
    }
}

TEST_F(DosFaultsTest, RetryRepeatsUntilTheErrorGoes)
{
    handler_answer = CRIT_RETRY;
    // Three opens fail and each asks the handler, which says retry; the fourth attempt succeeds.
    // All of this happens inside the one dos_open of open_pic, hence three handler calls and a
    // good handle.
    dos_inject_fault(fault(DosOp::OPEN, ENOMEDIUM, 3));
    uint16_t handle = open_pic();
    EXPECT_EQ(handler_calls, 3);
    dos_close(handle);
}

TEST_F(DosFaultsTest, EveryHardwareErrorGoesThroughInt24)
{
    handler_answer = CRIT_FAIL;
    for (int error : {EIO, ENXIO, ENODEV, ENOMEDIUM, EROFS, ESTALE, ETIMEDOUT}) {
        handler_calls = 0;
        // The count of 1 is used up by the single open, as the answer is fail and not retry, so
        // nothing is left over for the next error of the loop.
        dos_inject_fault(fault(DosOp::ANY, error));
        uint16_t handle = 0;
        EXPECT_EQ(dos_open("PIC.GIF", DOS_OPEN_READ, &handle), DOSERR_FAIL_ON_INT24) << error;
        EXPECT_EQ(handler_calls, 1) << error;
    }
}

TEST_F(DosFaultsTest, OrdinaryErrorsAreNotCriticalErrors)
{
    struct Case {
        DosOp op;
        int error;
        int dos_error;
    };
    // The DOS code depends on the call as well as on the errno: ENOENT is file not found for an
    // open but path not found for a search, and ENOSPC on a create is access denied.
    const Case cases[] = {
        {DosOp::OPEN, EACCES, DOSERR_ACCESS_DENIED},
        {DosOp::OPEN, EPERM, DOSERR_ACCESS_DENIED},
        {DosOp::OPEN, ENOENT, DOSERR_FILE_NOT_FOUND},
        {DosOp::OPEN, EMFILE, DOSERR_TOO_MANY_FILES},
        {DosOp::CREATE, ENOSPC, DOSERR_ACCESS_DENIED},
        {DosOp::CREATE, EEXIST, DOSERR_FILE_EXISTS},
        {DosOp::FIND, ENOENT, DOSERR_PATH_NOT_FOUND},
        {DosOp::FIND, ENOTDIR, DOSERR_PATH_NOT_FOUND},
        {DosOp::DELETE, EACCES, DOSERR_ACCESS_DENIED},
        {DosOp::CHDIR, EACCES, DOSERR_ACCESS_DENIED},
    };
    make_dir("sub");
    for (const Case& c : cases) {
        DosFault f = fault(c.op, c.error);
        // The calls below name NEW.GIF and SUB too, so the helper's filter for pic.gif would not
        // fit them all.
        f.path_contains = "";
        dos_inject_fault(f);
        uint16_t handle = 0;
        DosFindData dta{};
        // The last arm takes whatever op is left, so a new op in the table needs an arm of its own
        // or it would run dos_chdir.
        int result = c.op == DosOp::OPEN     ? dos_open("PIC.GIF", DOS_OPEN_READ, &handle)
                     : c.op == DosOp::CREATE ? dos_create("NEW.GIF", 0, &handle)
                     : c.op == DosOp::FIND   ? dos_find_first("*.*", 0, &dta)
                     : c.op == DosOp::DELETE ? dos_delete("PIC.GIF")
                                             : dos_chdir("SUB");
        EXPECT_EQ(result, c.dos_error) << int(c.op) << " " << c.error;
        dos_clear_faults();
    }
    EXPECT_EQ(handler_calls, 0);
    // The refused delete must not have touched the host file.
    EXPECT_TRUE(std::filesystem::exists(host("pic.gif")));
}

TEST_F(DosFaultsTest, DefaultHandlerFails)
{
    // This drops the test handler, so the fail answer below comes from the default one and
    // handler_calls stays 0.
    dos_reset(); // the DOS's own vectors again
    dos_inject_fault(fault(DosOp::OPEN, EIO));
    uint16_t handle = 0;
    EXPECT_EQ(dos_open("PIC.GIF", DOS_OPEN_READ, &handle), DOSERR_FAIL_ON_INT24);
    EXPECT_EQ(handler_calls, 0);
}

// A full quota is no room as much as a full disk is.
TEST_F(DosFaultsTest, DiskFullGivesShortWrite)
{
    for (int no_room : {ENOSPC, EDQUOT}) {
        SCOPED_TRACE(no_room);
        write_file("pic.gif", "GIF89a....");
        uint16_t handle = open_pic();
        DosFault f = fault(DosOp::WRITE, no_room);
        f.partial_bytes = 3;
        dos_inject_fault(f);
        uint16_t done = 0;
        // A full disk is not an error code here: the call returns DOS_OK and only done, 3 of 10,
        // tells that bytes are missing. A caller has to compare the two.
        EXPECT_EQ(dos_write(handle, "0123456789", 10, &done), DOS_OK);
        EXPECT_EQ(done, 3);
        uint32_t length = 0;
        dos_seek(handle, 0, DOS_SEEK_END, &length);
        EXPECT_EQ(length, 10u); // "012" over the first three of ten bytes
        dos_close(handle);
        EXPECT_EQ(read_file("pic.gif"), "01289a....");

        // Emptied first, so that even one byte written would show.
        write_file("pic.gif", "");
        handle = open_pic();
        dos_inject_fault(fault(DosOp::WRITE, no_room)); // no room at all
        EXPECT_EQ(dos_write(handle, "0123456789", 10, &done), DOS_OK);
        EXPECT_EQ(done, 0);
        dos_close(handle);
        EXPECT_EQ(read_file("pic.gif"), "");
    }
    EXPECT_EQ(handler_calls, 0);
}

TEST_F(DosFaultsTest, SkipCountAndPathChooseTheCalls)
{
    write_file("other.gif", "other");
    handler_answer = CRIT_FAIL;
    DosFault f = fault(DosOp::READ, EIO, 2);
    // With skip 1 and count 2, the first matching read passes, the second and third fail, and the
    // fourth passes again.
    f.skip = 1;
    dos_inject_fault(f);
    uint16_t other = 0;
    ASSERT_EQ(dos_open("OTHER.GIF", DOS_OPEN_READ, &other), DOS_OK);
    uint16_t handle = open_pic();
    char byte;
    uint16_t done;
    EXPECT_EQ(dos_read(other, &byte, 1, &done), DOS_OK);  // another file: not counted
    EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOS_OK); // skipped
    EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOSERR_FAIL_ON_INT24);
    EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOSERR_FAIL_ON_INT24);
    EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOS_OK); // count used up
    EXPECT_EQ(handler_calls, 2);

    // Without a limit the fault outlasts the three seeks, and only dos_clear_faults ends it.
    dos_inject_fault(fault(DosOp::SEEK, EIO, -1));
    uint32_t position;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(dos_seek(handle, 0, DOS_SEEK_SET, &position), DOSERR_FAIL_ON_INT24);
    }
    dos_clear_faults();
    EXPECT_EQ(dos_seek(handle, 0, DOS_SEEK_SET, &position), DOS_OK);
    dos_close(handle);
    dos_close(other);
}

TEST_F(DosFaultsTest, FindAndDriveTouchFailLikeAMissingDisk)
{
    handler_answer = CRIT_FAIL;
    DosFault f = fault(DosOp::FIND, ENOMEDIUM);
    // The pattern *.* holds no file name to match, so the fault is tied to the host directory
    // being searched.
    f.path_contains = root.string();
    dos_inject_fault(f);
    DosFindData dta{};
    EXPECT_EQ(dos_find_first("*.*", 0, &dta), DOSERR_FAIL_ON_INT24);
    EXPECT_EQ(dos_find_first("*.*", 0, &dta), DOS_OK); // the disk is back
    handler_answer = CRIT_IGNORE;
    // Armed again because the first search used up its count of 1.
    dos_inject_fault(f);
    EXPECT_EQ(dos_find_first("*.*", 0, &dta), DOSERR_NO_MORE_FILES); // read as empty
    EXPECT_EQ(handler_calls, 2);
}

TEST_F(DosFaultsTest, WriteErrorsAndCutErrors)
{
    handler_answer = CRIT_FAIL;
    uint16_t handle = open_pic();
    uint16_t done = 0;
    dos_inject_fault(fault(DosOp::WRITE, EIO));
    EXPECT_EQ(dos_write(handle, "abc", 3, &done), DOSERR_FAIL_ON_INT24);
    dos_inject_fault(fault(DosOp::WRITE, EROFS));
    // A write of no bytes cuts the file, and it meets WRITE faults like other writes. Had it gone
    // through, pic.gif would not keep its ten bytes.
    EXPECT_EQ(dos_write(handle, "", 0, &done), DOSERR_FAIL_ON_INT24);
    dos_inject_fault(fault(DosOp::CLOSE, EIO));
    EXPECT_EQ(dos_close(handle), DOSERR_FAIL_ON_INT24);
    // The failed close has still freed the handle. This second close is an ordinary error and does
    // not ask the handler, so the total stays at 3.
    EXPECT_EQ(dos_close(handle), DOSERR_INVALID_HANDLE); // the handle is gone anyway
    EXPECT_EQ(read_file("pic.gif"), "GIF89a....");
    EXPECT_EQ(handler_calls, 3);
}

} // namespace

// The stop at the nth call that changes a disk, as if the program were
// killed there: writes, cuts, creates, deletes and renames count; reads,
// seeks and opens do not.
TEST_F(DosFaultsTest, StopAtTheNthWriteEndsBeforeItOrHalfWayThrough)
{
    for (bool half : {false, true}) {
        SCOPED_TRACE(half ? "half done" : "before it");
        write_file("pic.gif", "GIF89a....");
        std::filesystem::remove(host("new.dat"));
        // The count starts here, after the files are prepared. The open and the read below do not
        // add to it, so the fourth change is the write to NEW.DAT.
        dos_stop_at_write(4, half);
        uint16_t handle = open_pic();
        uint16_t done = 0;
        char byte;
        EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOS_OK);
        // The read moved the position to 1, so "ab" lands on bytes 1 and 2 and the cut falls at 3,
        // leaving "Gab".
        EXPECT_EQ(dos_write(handle, "ab", 2, &done), DOS_OK); // 1
        uint16_t created = 0;
        EXPECT_EQ(dos_create("NEW.DAT", 0, &created), DOS_OK); // 2
        EXPECT_EQ(dos_write(handle, "", 0, &done), DOS_OK);    // 3: a cut
        EXPECT_FALSE(dos_stopped());
        // Half of the six bytes, "abc", is on the disk before the throw when half is set,
        // otherwise none. The "x" written afterwards follows on, giving "abcx" or "x".
        EXPECT_THROW(dos_write(created, "abcdef", 6, &done), DosStopped); // 4
        EXPECT_TRUE(dos_stopped());
        EXPECT_EQ(dos_write(created, "x", 1, &done), DOS_OK); // no second stop
        dos_close(created);
        dos_close(handle);
        EXPECT_EQ(read_file("pic.gif"), "Gab");
        EXPECT_EQ(read_file("new.dat"), half ? "abcx" : "x");
    }
}
