// A file changed whole: its new version made beside it, then put in its
// place; through a symbolic link, beside the link's target.
#include "platform/dos.h"
#include "support/machine.h"
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class DosReplaceTest : public MachineTest {
  protected:
    void write_text(uint16_t handle, const std::string& text)
    {
        uint16_t done = 0;
        ASSERT_EQ(dos_write(handle, text.data(), uint16_t(text.size()), &done), DOS_OK);
        ASSERT_EQ(done, text.size());
    }
    // A directory outside every drive, removed with the test.
    fs::path outside()
    {
        if (elsewhere.empty()) {
            elsewhere = make_temp_drive("vimbral-outside");
        }
        return elsewhere;
    }
    void TearDown() override
    {
        if (!elsewhere.empty()) {
            fs::remove_all(elsewhere);
        }
        MachineTest::TearDown();
    }
    fs::path elsewhere;
};

TEST_F(DosReplaceTest, TheNewFileTakesThePlaceInOneStepWithThePermissions)
{
    write_file("old.grp", "old");
    fs::permissions(host("old.grp"), fs::perms::owner_read | fs::perms::owner_write);
    uint16_t handle = 0;
    ASSERT_EQ(dos_create_beside("OLD.GRP", "GR$", &handle), DOS_OK);
    EXPECT_TRUE(fs::exists(host("old.gr$")));
    write_text(handle, "new");
    EXPECT_EQ(read_file("old.grp"), "old");
    ASSERT_EQ(dos_replace_with(handle, "OLD.GRP"), DOS_OK);
    EXPECT_EQ(read_file("old.grp"), "new");
    EXPECT_FALSE(fs::exists(host("old.gr$")));
    EXPECT_EQ(fs::status(host("old.grp")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The handle goes on writing the file under its new name.
    write_text(handle, "er");
    EXPECT_TRUE(dos_handle_names(handle, "OLD.GRP"));
    dos_close(handle);
    EXPECT_EQ(read_file("old.grp"), "newer");
    EXPECT_EQ(dos_create_beside("MISSING.GRP", "GR$", &handle), DOSERR_FILE_NOT_FOUND);
}

// Through a link the target is replaced (its new version made beside it,
// wherever it lies) and the link stays a link; nothing is made beside the
// link itself.
TEST_F(DosReplaceTest, ThroughALinkTheTargetIsReplacedAndTheLinkStays)
{
    struct Case {
        const char* target;
        const char* beside;
    };
    const Case cases[] = {
        {"cats.grp", "cats.gr$"},
        {"CATS.GRP", "CATS.GR$"},
        {"plain", "plain.gr$"},
        {"x.gr$", "x.gr$.gr$"}, // never the file itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        fs::path target = outside() / c.target;
        std::ofstream(target) << "old";
        fs::remove(host("link.grp"));
        fs::create_symlink(target, host("link.grp"));
        uint16_t handle = 0;
        ASSERT_EQ(dos_create_beside("LINK.GRP", "GR$", &handle), DOS_OK);
        EXPECT_TRUE(fs::exists(outside() / c.beside));
        EXPECT_FALSE(fs::exists(host("link.gr$")));
        write_text(handle, "new");
        ASSERT_EQ(dos_replace_with(handle, "LINK.GRP"), DOS_OK);
        dos_close(handle);
        EXPECT_TRUE(fs::is_symlink(host("link.grp")));
        EXPECT_EQ(fs::read_symlink(host("link.grp")), target);
        EXPECT_EQ(read_file("link.grp"), "new");
        EXPECT_FALSE(fs::exists(outside() / c.beside));
        fs::remove(target);
    }
}

// A file left beside by a program that was killed is taken again, emptied;
// a link, a FIFO or a directory there is never written through.
TEST_F(DosReplaceTest, TheFileBesideIsAPlainFileNeverALink)
{
    write_file("old.grp", "old");
    write_file("old.gr$", "left half written");
    uint16_t handle = 0;
    ASSERT_EQ(dos_create_beside("OLD.GRP", "GR$", &handle), DOS_OK);
    EXPECT_EQ(read_file("old.gr$"), "");
    EXPECT_EQ(dos_discard(handle), DOS_OK);
    EXPECT_FALSE(fs::exists(host("old.gr$")));
    EXPECT_EQ(read_file("old.grp"), "old");

    write_file("victim", "mine");
    fs::create_symlink(host("victim"), host("old.gr$"));
    EXPECT_EQ(dos_create_beside("OLD.GRP", "GR$", &handle), DOSERR_ACCESS_DENIED);
    fs::remove(host("old.gr$"));
    ASSERT_EQ(mkfifo(host("old.gr$").c_str(), 0644), 0);
    EXPECT_EQ(dos_create_beside("OLD.GRP", "GR$", &handle), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(read_file("victim"), "mine");
    EXPECT_TRUE(fs::is_fifo(host("old.gr$")));
}

// What was put in the beside file's name meanwhile is not the discarded
// file's, and stays.
TEST_F(DosReplaceTest, DiscardRemovesOnlyItsOwnFile)
{
    write_file("old.grp", "old");
    uint16_t handle = 0;
    ASSERT_EQ(dos_create_beside("OLD.GRP", "GR$", &handle), DOS_OK);
    write_file("other", "another program's");
    fs::rename(host("other"), host("old.gr$"));
    EXPECT_EQ(dos_discard(handle), DOS_OK);
    EXPECT_EQ(read_file("old.gr$"), "another program's");
    EXPECT_EQ(dos_close(handle), DOSERR_INVALID_HANDLE);
}

} // namespace
