// Drives, current directories and the resolution of DOS paths.
#include "platform/dos.h"
#include "support/machine.h"
#include <string>

namespace {

// Checks how DOS paths resolve through the current drive and each drive's own current directory,
// and how they map to host paths and back. Nearly every step builds on the directory or drive the
// previous one left, so the order of calls within a test matters. Drive numbers differ by call:
// dos_getcwd takes 0 for the current drive and 3 for C:, while dos_select_drive and
// dos_current_drive count C: as 2.
class DosPathsTest : public MachineTest {
  protected:
    std::string cwd(int drive = 0)
    {
        // Room for 64 characters and the ending null. The "?" tells a buffer left untouched from
        // the root, whose text is empty.
        char text[65] = "?";
        EXPECT_EQ(dos_getcwd(drive, text), DOS_OK);
        return text;
    }
};

TEST_F(DosPathsTest, ChdirRelativeAndAbsolute)
{
    make_dir("Pics/Holiday");
    make_dir("work");
    EXPECT_EQ(cwd(), "");
    EXPECT_EQ(dos_chdir("PICS"), DOS_OK);
    EXPECT_EQ(cwd(), "PICS");
    EXPECT_EQ(dos_chdir("holiday"), DOS_OK);
    EXPECT_EQ(cwd(), "PICS\\HOLIDAY");
    EXPECT_EQ(dos_chdir(".."), DOS_OK);
    EXPECT_EQ(cwd(), "PICS");
    EXPECT_EQ(dos_chdir("..\\WORK"), DOS_OK);
    EXPECT_EQ(cwd(), "WORK");
    // Both slashes, a "." step and a trailing backslash are all accepted in one path, and none of
    // them shows in the stored directory.
    EXPECT_EQ(dos_chdir("C:\\pics/./HOLIDAY\\"), DOS_OK);
    EXPECT_EQ(cwd(3), "PICS\\HOLIDAY");
    EXPECT_EQ(dos_chdir("\\"), DOS_OK);
    EXPECT_EQ(cwd(), "");
    EXPECT_EQ(dos_chdir("C:\\"), DOS_OK);
}

TEST_F(DosPathsTest, ChdirFailuresLeaveTheDirectory)
{
    make_dir("sub");
    write_file("file.txt", "");
    ASSERT_EQ(dos_chdir("SUB"), DOS_OK);
    EXPECT_EQ(dos_chdir("NOWHERE"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_chdir("\\FILE.TXT"), DOSERR_PATH_NOT_FOUND);
    // From SUB the first ".." reaches the root; the second would climb above it and is refused,
    // not ignored.
    EXPECT_EQ(dos_chdir("..\\.."), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_chdir("Q:\\"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_chdir(""), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(cwd(), "SUB");
}

TEST_F(DosPathsTest, DrivesAndTheirOwnDirectories)
{
    std::filesystem::create_directories(root / "d" / "x");
    std::filesystem::create_directories(root / "c");
    dos_set_drives({DriveEntry{'C', (root / "c").string(), ""},
                    DriveEntry{'D', (root / "d").string(), "STICK"}});
    EXPECT_EQ(dos_current_drive(), 2);
    // The result is 26 whether or not the drive exists, so only dos_current_drive tells if the
    // selection worked.
    EXPECT_EQ(dos_select_drive(3), 26);
    EXPECT_EQ(dos_current_drive(), 3);
    EXPECT_EQ(dos_chdir("X"), DOS_OK);
    EXPECT_EQ(cwd(), "X");
    EXPECT_EQ(cwd(3), ""); // C: keeps its own directory
    EXPECT_EQ(cwd(4), "X");
    // Missing drives: selecting leaves the current drive, asking is refused.
    for (int drive : {0, 1, 4, 25, 26, -1}) {
        EXPECT_EQ(dos_select_drive(drive), 26);
        EXPECT_EQ(dos_current_drive(), 3) << drive;
    }
    char text[65];
    EXPECT_EQ(dos_getcwd(1, text), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(dos_getcwd(27, text), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(dos_chdir("C:\\nothing"), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DosPathsTest, HostPathsBothWays)
{
    make_dir("Pics/sub");
    dos_chdir("PICS");
    struct Case {
        const char* dos;
        std::string host;
    };
    // Parts that exist take the host's spelling, so "pics" becomes "Pics". Parts that do not exist
    // yet turn lower case if written all in capitals (NEW.GRP gives new.grp) and otherwise stay as
    // typed (File.Txt). "C:" without a backslash means the drive's current directory.
    const Case cases[] = {
        {"C:\\", root.string()},
        {"C:", (root / "Pics").string()},
        {"SUB", (root / "Pics/sub").string()},
        {"..\\pics\\SUB\\NEW.GRP", (root / "Pics/sub/new.grp").string()},
        {"\\Pics\\New\\Dir\\File.Txt", (root / "Pics/New/Dir/File.Txt").string()},
        {"/NEWDIR/A.TGA", (root / "newdir/a.tga").string()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_host_path_of(c.dos), c.host) << c.dos;
    }
    EXPECT_EQ(dos_host_path_of("\\.."), "");
    EXPECT_EQ(dos_host_path_of("Q:\\X"), "");
    EXPECT_EQ(dos_path_of_host(root.string()), "C:");
    EXPECT_EQ(dos_path_of_host((root / "Pics" / "sub").string()), "C:\\PICS\\SUB");
    EXPECT_EQ(dos_path_of_host("/elsewhere"), "");
}

TEST_F(DosPathsTest, CurrentDirectoryFitsInSixtyFourCharacters)
{
    // Seven names of 8 characters and 6 separators make 62; one more name adds 9 and passes the
    // limit of 64.
    std::string deep = "aaaaaaa1/aaaaaaa2/aaaaaaa3/aaaaaaa4/aaaaaaa5/aaaaaaa6/aaaaaaa7";
    make_dir(deep + "/aaaaaaa8");
    EXPECT_EQ(dos_chdir(deep.c_str()), DOS_OK);
    EXPECT_EQ(cwd().size(), 62u);
    EXPECT_EQ(dos_chdir("AAAAAAA8"), DOSERR_PATH_NOT_FOUND); // 71 characters
    // The limit also holds when the directory is set by its host path, and the refusal leaves the
    // old one in place.
    EXPECT_FALSE(dos_set_current_host_dir((root / deep / "aaaaaaa8").string()));
    EXPECT_EQ(cwd().size(), 62u);
}

TEST_F(DosPathsTest, CurrentHostDirectory)
{
    make_dir("a/b");
    EXPECT_TRUE(dos_set_current_host_dir((root / "a" / "b").string()));
    EXPECT_EQ(cwd(), "A\\B");
    EXPECT_FALSE(dos_set_current_host_dir("/not/on/a/drive"));
    EXPECT_FALSE(dos_set_current_host_dir((root / "missing").string()));
    EXPECT_EQ(cwd(), "A\\B");
}

} // namespace

// Siblings that come and go must not move a path the program holds: the
// current directory stays the same host directory.
TEST_F(DosPathsTest, AnAliasStaysWithItsDirectoryWhileSiblingsChange)
{
    make_dir("pictures-b");
    // This must come before the sibling is made: it is the first use of the alias, which ties ~1
    // to pictures-b.
    ASSERT_EQ(dos_chdir("C:\\PICTUR~1"), DOS_OK);
    make_dir("pictures-a"); // sorts first: a fresh count would give it ~1
    char cwd[65];
    ASSERT_EQ(dos_getcwd(0, cwd), DOS_OK);
    EXPECT_STREQ(cwd, "PICTUR~1");
    // Had ~1 moved to the newcomer, "." would now lead to pictures-a while the text from
    // dos_getcwd stayed the same.
    EXPECT_EQ(dos_host_path_of("."), host("pictures-b").string());
    EXPECT_EQ(dos_path_of_host(host("pictures-a").string()), "C:\\PICTUR~2");
}
