// File handles over the host file system.
#include "platform/dos.h"
#include "support/machine.h"
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Runs the DOS file calls against real files in a host directory and checks both sides: the code
// and count each call returns, and what the host then holds. Most tests prepare files on the host,
// open or create them by DOS name, and carry the handle through reads, writes and seeks, which
// share one position per handle. The helpers cover the plain successful cases, so that the tests
// can spell out the refusals. Links, FIFOs and permission bits are made directly on the host, as
// the cases need things that the DOS calls used here do not make.
class DosFilesTest : public MachineTest {
  protected:
    // Creating also empties a file that exists already. A failure is reported with the path, and
    // the handle returned is then 0.
    uint16_t create(const char* path)
    {
        uint16_t handle = 0;
        EXPECT_EQ(dos_create(path, 0, &handle), DOS_OK) << path;
        return handle;
    }
    // The count is 16 bits wide, so a text over 65535 bytes would be shortened by the cast; the
    // second check catches that. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    void write_text(uint16_t handle, const std::string& text)
    {
        uint16_t done = 0;
        ASSERT_EQ(dos_write(handle, text.data(), uint16_t(text.size()), &done), DOS_OK);
        ASSERT_EQ(done, text.size());
    }
    // The buffer is made for the full count and then shortened to what was read, so a short read
    // gives a shorter string and the end of the file an empty one.
    std::string read_text(uint16_t handle, uint16_t count)
    {
        std::string text(count, '\0');
        uint16_t done = 0;
        EXPECT_EQ(dos_read(handle, text.data(), count, &done), DOS_OK);
        text.resize(done);
        return text;
    }
};

TEST_F(DosFilesTest, CreateWriteReadBack)
{
    uint16_t handle = create("C:\\NEW.DAT");
    write_text(handle, "hello world");
    EXPECT_EQ(dos_close(handle), DOS_OK);
    EXPECT_EQ(read_file("new.dat"), "hello world"); // upper-case name made lower

    ASSERT_EQ(dos_open("new.dat", DOS_OPEN_READ, &handle), DOS_OK);
    // The position moves with each read: 5 of the 11 bytes go first, then a request for 100 gets
    // the 6 that are left.
    EXPECT_EQ(read_text(handle, 5), "hello");
    EXPECT_EQ(read_text(handle, 100), " world");
    EXPECT_EQ(read_text(handle, 100), ""); // end of file: 0 bytes, no error
    EXPECT_EQ(dos_close(handle), DOS_OK);
    EXPECT_EQ(dos_close(handle), DOSERR_INVALID_HANDLE);
}

TEST_F(DosFilesTest, CreateKeepsNamesWithLowerCaseAndReusesExisting)
{
    // A name with lower-case letters in it is kept as given, unlike the all upper-case NEW.DAT,
    // which became new.dat.
    dos_close(create("MixedCase.Txt"));
    EXPECT_TRUE(std::filesystem::exists(host("MixedCase.Txt")));

    // The lookup ignores case, so REPORT.TXT finds this file and keeps its spelling. A second
    // file, report.txt, would mean that the search for an existing name was passed over.
    write_file("Report.TXT", "old contents");
    uint16_t handle = create("REPORT.TXT"); // matches the existing file, empties it
    dos_close(handle);
    EXPECT_EQ(read_file("Report.TXT"), "");
    EXPECT_FALSE(std::filesystem::exists(host("report.txt")));
}

TEST_F(DosFilesTest, ZeroLengthWriteCutsFileAtPosition)
{
    write_file("cut.bin", "0123456789");
    uint16_t handle = 0;
    ASSERT_EQ(dos_open("CUT.BIN", DOS_OPEN_READWRITE, &handle), DOS_OK);
    uint32_t position = 0;
    // The cut is made at the current position, so this seek decides what survives: bytes 0 to 3.
    ASSERT_EQ(dos_seek(handle, 4, DOS_SEEK_SET, &position), DOS_OK);
    EXPECT_EQ(position, 4u);
    // The 99 shows that done is really set to 0 and not just left alone.
    uint16_t done = 99;
    EXPECT_EQ(dos_write(handle, "", 0, &done), DOS_OK);
    EXPECT_EQ(done, 0);
    ASSERT_EQ(dos_seek(handle, 0, DOS_SEEK_END, &position), DOS_OK);
    EXPECT_EQ(position, 4u);
    dos_close(handle);
    EXPECT_EQ(read_file("cut.bin"), "0123");
}

TEST_F(DosFilesTest, SeekOriginsAndLength)
{
    write_file("seek.bin", "abcdefghij");
    uint16_t handle = 0;
    ASSERT_EQ(dos_open("seek.bin", DOS_OPEN_READ, &handle), DOS_OK);
    uint32_t position = 0;
    ASSERT_EQ(dos_seek(handle, 0, DOS_SEEK_END, &position), DOS_OK);
    EXPECT_EQ(position, 10u);
    // From the end at 10, back 3 gives 7, where "hi" starts.
    ASSERT_EQ(dos_seek(handle, -3, DOS_SEEK_CUR, &position), DOS_OK);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(read_text(handle, 2), "hi");
    ASSERT_EQ(dos_seek(handle, 1, DOS_SEEK_SET, &position), DOS_OK);
    EXPECT_EQ(read_text(handle, 1), "b");
    // The position is 2 after reading "b", so 20 back would fall before the start of the file, and
    // it is refused.
    EXPECT_NE(dos_seek(handle, -20, DOS_SEEK_CUR, &position), DOS_OK);
    // 3 is none of the three origins used above, and the answer is DOS error 1, invalid function.
    EXPECT_EQ(dos_seek(handle, 0, 3, &position), 0x01);
    dos_close(handle);
    EXPECT_EQ(dos_seek(handle, 0, DOS_SEEK_SET, &position), DOSERR_INVALID_HANDLE);
}

TEST_F(DosFilesTest, FarReadAndWriteGoStraightToMemory)
{
    // A real-mode address is the segment times 16 plus the offset, so this block is at 0x20010.
    // The target at 0x30000 lies well clear of it, and the bytes found there can only have come
    // from the file.
    FarPtr block{0x2000, 0x0010};
    std::memcpy(far_ptr(block.seg, block.off), "far bytes", 9);
    uint16_t handle = create("far.bin");
    uint16_t done = 0;
    ASSERT_EQ(dos_write_far(handle, block, 9, &done), DOS_OK);
    EXPECT_EQ(done, 9);
    uint32_t position = 0;
    // Offset 4 of "far bytes" is the "b", so 5 of the 9 bytes remain and the request for 100 is
    // cut to that.
    dos_seek(handle, 4, DOS_SEEK_SET, &position);
    FarPtr target{0x3000, 0};
    ASSERT_EQ(dos_read_far(handle, target, 100, &done), DOS_OK);
    EXPECT_EQ(done, 5);
    // The length is given because the file's bytes bring no closing null with them.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(far_ptr(0x3000)), 5), "bytes");
    dos_close(handle);
}

TEST_F(DosFilesTest, OpenAndDeleteErrors)
{
    make_dir("sub");
    write_file("sub/x.txt", "x");
    uint16_t handle = 0;
    EXPECT_EQ(dos_open("MISSING.TXT", DOS_OPEN_READ, &handle), DOSERR_FILE_NOT_FOUND);
    // A missing directory is told apart from a missing file, and a drive that is not there counts
    // as a missing path.
    EXPECT_EQ(dos_open("NODIR\\X.TXT", DOS_OPEN_READ, &handle), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_open("SUB", DOS_OPEN_READ, &handle), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_open("Q:\\X.TXT", DOS_OPEN_READ, &handle), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_delete("SUB"), DOSERR_ACCESS_DENIED);
    // Wildcards are not expanded: sub/x.txt would match, yet it is still there for the last delete
    // to remove.
    EXPECT_EQ(dos_delete("SUB\\*.TXT"), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(dos_delete("SUB\\NOPE.TXT"), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(dos_delete("sub/X.TXT"), DOS_OK);
    EXPECT_FALSE(std::filesystem::exists(host("sub/x.txt")));
}

// The mode given at the open is held by the handle. The file itself allows both, so the refusals
// come from that mode alone.
TEST_F(DosFilesTest, AccessModesAreEnforced)
{
    write_file("data.bin", "abc");
    uint16_t handle = 0;
    uint16_t done = 0;
    char byte = 0;
    ASSERT_EQ(dos_open("DATA.BIN", DOS_OPEN_READ, &handle), DOS_OK);
    EXPECT_EQ(dos_write(handle, "z", 1, &done), DOSERR_ACCESS_DENIED);
    dos_close(handle);
    ASSERT_EQ(dos_open("DATA.BIN", DOS_OPEN_WRITE, &handle), DOS_OK);
    EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOSERR_ACCESS_DENIED);
    dos_close(handle);
}

TEST_F(DosFilesTest, ReadOnlyFilesRefuseWriting)
{
    write_file("locked.grp", "data");
    // On a Unix host the right to delete belongs to the directory, not the file. Refusing to
    // delete this one therefore takes a look at the file's own write bits.
    std::filesystem::permissions(host("locked.grp"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read);
    uint16_t handle = 0;
    EXPECT_EQ(dos_open("LOCKED.GRP", DOS_OPEN_READWRITE, &handle), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_open("LOCKED.GRP", DOS_OPEN_WRITE, &handle), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_create("LOCKED.GRP", 0, &handle), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_delete("LOCKED.GRP"), DOSERR_ACCESS_DENIED);
    ASSERT_EQ(dos_open("LOCKED.GRP", DOS_OPEN_READ, &handle), DOS_OK);
    dos_close(handle);
    EXPECT_EQ(read_file("locked.grp"), "data");
}

// A link, even a dangling one, a FIFO or a directory is never created over:
// nothing is written through it, nothing waits on it, and it is left as it was.
TEST_F(DosFilesTest, CreateWritesOnlyRegularFilesAndOpenNeverWaits)
{
    write_file("victim.txt", "mine");
    std::filesystem::create_symlink(host("victim.txt"), host("link.txt"));
    // The target does not exist. Creating through the link would make it, which is what the check
    // for made-outside.txt looks for.
    std::filesystem::create_symlink(host("made-outside.txt"), host("dangling.txt"));
    // Opening a FIFO normally blocks until the other end is opened, so a mistake here would show
    // as a test that hangs rather than fails.
    ASSERT_EQ(mkfifo(host("fifo.txt").c_str(), 0644), 0);
    make_dir("dir.txt");
    uint16_t handle = 0;
    for (const char* name : {"LINK.TXT", "DANGLING.TXT", "FIFO.TXT", "DIR.TXT"}) {
        EXPECT_EQ(dos_create(name, 0, &handle), DOSERR_ACCESS_DENIED) << name;
    }
    EXPECT_EQ(read_file("victim.txt"), "mine");
    EXPECT_FALSE(std::filesystem::exists(host("made-outside.txt")));
    EXPECT_TRUE(std::filesystem::is_fifo(host("fifo.txt")));
    // Opened by its exact name, a FIFO is refused at once, not waited on.
    EXPECT_NE(dos_open("fifo.txt", DOS_OPEN_READWRITE, &handle), DOS_OK);
    EXPECT_NE(dos_open("fifo.txt", DOS_OPEN_READ, &handle), DOS_OK);
    // Opening an existing file through a link stays as it was.
    ASSERT_EQ(dos_open("LINK.TXT", DOS_OPEN_READ, &handle), DOS_OK);
    EXPECT_EQ(read_text(handle, 10), "mine");
    dos_close(handle);
}

TEST_F(DosFilesTest, AttributesShowWhatANameIsWithoutFollowingLinks)
{
    write_file("plain.txt", "x");
    write_file("locked.txt", "x");
    std::filesystem::permissions(host("locked.txt"), std::filesystem::perms::owner_read);
    make_dir("sub");
    std::filesystem::create_symlink(host("plain.txt"), host("link.txt"));
    std::filesystem::create_symlink(host("nowhere"), host("dangling.txt"));
    ASSERT_EQ(mkfifo(host("fifo.txt").c_str(), 0644), 0);
    struct Case {
        const char* name;
        int error;
        uint8_t attrib;
    };
    // Both links give the system attribute, whether the target exists or not. If links were
    // followed, LINK.TXT would look like PLAIN.TXT and DANGLING.TXT would be missing. Read-only is
    // added to the archive bit and does not replace it.
    const Case cases[] = {
        {"PLAIN.TXT", DOS_OK, DOS_ATTR_ARCHIVE},
        {"LOCKED.TXT", DOS_OK, DOS_ATTR_ARCHIVE | DOS_ATTR_READONLY},
        {"SUB", DOS_OK, DOS_ATTR_DIRECTORY},
        {"LINK.TXT", DOS_OK, DOS_ATTR_SYSTEM},
        {"DANGLING.TXT", DOS_OK, DOS_ATTR_SYSTEM},
        {"FIFO.TXT", DOS_OK, DOS_ATTR_SYSTEM},
        {"MISSING.TXT", DOSERR_FILE_NOT_FOUND, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the 0 expected for the missing file cannot be left over from
        // the one before.
        uint8_t attrib = 0;
        EXPECT_EQ(dos_get_attributes(c.name, &attrib), c.error) << c.name;
        EXPECT_EQ(attrib, c.attrib) << c.name;
    }
}

TEST_F(DosFilesTest, TwentyHandlesAtMost)
{
    write_file("f.txt", "f");
    std::vector<uint16_t> handles;
    uint16_t handle = 0;
    // Opening the same file again takes a new handle each time, so one file is enough to fill the
    // table.
    for (int i = 0; i < DOS_MAX_HANDLES; i++) {
        ASSERT_EQ(dos_open("F.TXT", DOS_OPEN_READ, &handle), DOS_OK) << i;
        handles.push_back(handle);
    }
    EXPECT_EQ(dos_open("F.TXT", DOS_OPEN_READ, &handle), DOSERR_TOO_MANY_FILES);
    EXPECT_EQ(dos_create("G.TXT", 0, &handle), DOSERR_TOO_MANY_FILES);
    // With the table full this is the only free place, so the next open must return the same
    // number.
    dos_close(handles[3]);
    ASSERT_EQ(dos_open("F.TXT", DOS_OPEN_READ, &handle), DOS_OK);
    EXPECT_EQ(handle, handles[3]); // the freed handle is given again
    dos_reset();                   // closes them all
    EXPECT_EQ(dos_close(handles[0]), DOSERR_INVALID_HANDLE);
    // The full number fits again, so the reset has given back each handle, the reused one
    // included.
    for (int i = 0; i < DOS_MAX_HANDLES; i++) {
        ASSERT_EQ(dos_open("F.TXT", DOS_OPEN_READ, &handle), DOS_OK) << i;
    }
}

TEST_F(DosFilesTest, UnknownHandlesAreRefused)
{
    uint16_t done = 0;
    char byte = 0;
    uint32_t position = 0;
    // Nothing is open in this test, so the numbers are refused whatever their size, up to the
    // largest that 16 bits hold. The calls must check the handle before they use it.
    for (uint16_t handle : {uint16_t(5), uint16_t(24), uint16_t(25), uint16_t(0xFFFF)}) {
        EXPECT_EQ(dos_read(handle, &byte, 1, &done), DOSERR_INVALID_HANDLE) << handle;
        EXPECT_EQ(dos_write(handle, &byte, 1, &done), DOSERR_INVALID_HANDLE) << handle;
        EXPECT_EQ(dos_seek(handle, 0, DOS_SEEK_SET, &position), DOSERR_INVALID_HANDLE);
        EXPECT_EQ(dos_close(handle), DOSERR_INVALID_HANDLE) << handle;
    }
}

} // namespace
