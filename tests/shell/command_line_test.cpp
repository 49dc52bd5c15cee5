/*
 * Runs the shell with a command line and scripted keys, then compares its exit code, its standard
 * output and the globals the options set. The fixture lays out a small disk with drives A: to D:
 * and starts in the root of C:, against which relative paths are resolved. The tables of runs get
 * a new machine after each case through `restart()`. Path checking is also called directly, on a
 * buffer it rewrites in place.
 */
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/keys.h"

namespace {

const char* const USAGE = "Use : vimbral [-v] [-g path] [-t path] [-f filename]\n"
                          "      -v : print vesa information\n"
                          "      -g : group path\n"
                          "      -t : output Targa path\n"
                          "      -f : output Targa file prefix\n"
                          "  ";

// The keys that end a session. A bad command line that was wrongly accepted would still finish,
// with code 0, and fail the check for 1.
const std::vector<int> EXIT_KEYS{KEY_ESC, KEY_ENTER};

class CommandLineTest : public ShellTest {
  protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        make_dir("pics");
        make_dir("work");
        make_dir("floppy/X");
        make_dir("stick/x");
        // A: and B: are there, so refusing them is the rule, not a failed change.
        dos_set_drives({DriveEntry{'C', root.string(), "TESTDISK"},
                        DriveEntry{'D', host("stick").string(), "STICK"},
                        DriveEntry{'A', host("floppy").string(), "FLOPPY"},
                        DriveEntry{'B', host("floppy").string(), "FLOPPY"}});
        dos_set_current_host_dir(root.string());
    }
    // A fresh machine for the next case of a table.
    void restart()
    {
        // The test framework calls `TearDown()` once more after the test body, so each restart has
        // to end with the machine set up again.
        TearDown();
        SetUp();
        screens.clear();
    }
};

// The globals expected after the run; `output` is the Targa path here, not printed text as in
// `Refused`.
struct Accepted {
    std::vector<std::string> args;
    std::string group, output, prefix;
    bool vesa;
};

// A closing backslash is dropped, so "D:\" is kept as "D:", and a prefix is cut to six characters,
// "TOOLONGNAME" to "TOOLON". "-f" takes the next argument whatever it looks like, and as the last
// argument it leaves the default "vl".
TEST_F(CommandLineTest, OptionsSetThePathsAndThePrefix)
{
    const Accepted cases[] = {
        {{}, "C:\\VIMBRAL", "C:\\VIMBRAL", "vl", false},
        {{"-g", "D:\\"}, "D:", "C:\\VIMBRAL", "vl", false},
        {{"-g", "D:"}, "D:", "C:\\VIMBRAL", "vl", false},
        {{"/g", "C:\\PICS\\"}, "C:\\PICS", "C:\\VIMBRAL", "vl", false},
        {{"-t", "d:\\x"}, "C:\\VIMBRAL", "d:\\x", "vl", false},
        // Paths without drive and root are kept as the directories they name
        // at start.
        {{"-g", "PICS", "-t", "WORK\\"}, "C:\\PICS", "C:\\WORK", "vl", false},
        {{"-f", "TOOLONGNAME"}, "C:\\VIMBRAL", "C:\\VIMBRAL", "TOOLON", false},
        {{"-f", "-g"}, "C:\\VIMBRAL", "C:\\VIMBRAL", "-g", false},
        {{"-f"}, "C:\\VIMBRAL", "C:\\VIMBRAL", "vl", false},
        {{"/v"}, "C:\\VIMBRAL", "C:\\VIMBRAL", "vl", true},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // "-v" waits for a key after its listing; a spare key does no harm.
        std::vector<int> keys{' ', KEY_ESC, KEY_ENTER};
        EXPECT_EQ(run(c.args, keys), 0) << out;
        EXPECT_FALSE(out_of_keys);
        EXPECT_EQ(group_path, c.group);
        EXPECT_EQ(output_path, c.output);
        EXPECT_EQ(targa_prefix, c.prefix);
        EXPECT_EQ(vesa_info_flag, c.vesa);
        restart();
    }
}

struct Refused {
    std::vector<std::string> args;
    std::string output; // what standard output must hold
};

// Arguments are judged from left to right and the first bad one decides the message: "-g C:\NOPE
// -X" reports the path, "-X -g C:\NOPE" prints the usage. The whole output is compared, so "-v x"
// must print no VESA listing before it is refused.
TEST_F(CommandLineTest, BadArgumentsEndWithCodeOneAndTheirMessage)
{
    const Refused cases[] = {
        {{"-G"}, USAGE},
        {{"-v", "x"}, USAGE},
        {{"--g", "C:\\PICS"}, USAGE},
        {{"-g"}, "Invalid group path specified\n"},
        {{"-g", "\\"}, "Invalid group path specified\n"},
        {{"-g", "A:\\"}, "Invalid group path specified\n"},
        {{"-t", "B:\\X"}, "Invalid output path specified\n"},
        {{"-g", "E:\\"}, "Invalid group path specified\n"},
        {{"-t", "C:\\NOPE"}, "Invalid output path specified\n"},
        {{"-g", "C:\\NOPE", "-X"}, "Invalid group path specified\n"},
        {{"-X", "-g", "C:\\NOPE"}, USAGE},
        // A prefix must make a plain file name listed back as it is; the
        // value is never taken for an option.
        {{"-f", "/v"}, "Invalid Targa prefix specified\n"},
        {{"-f", "../x"}, "Invalid Targa prefix specified\n"},
        {{"-f", "C:x"}, "Invalid Targa prefix specified\n"},
        {{"-f", "a b"}, "Invalid Targa prefix specified\n"},
        {{"-f", "caf\xc3\xa9"}, "Invalid Targa prefix specified\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args, EXIT_KEYS), 1);
        EXPECT_EQ(out, c.output);
        restart();
    }
}

TEST_F(CommandLineTest, UsageLeavesTheScreenAlone)
{
    EXPECT_EQ(run({"-h"}, EXIT_KEYS), 1);
    EXPECT_EQ(out, USAGE);
    EXPECT_FALSE(text_screen_in_use());
    EXPECT_TRUE(screens.empty());
}

// `stored` is checked for refused paths too: "A:\" fails but still comes back as "A:".
struct PathCase {
    std::string given;
    bool ok;
    std::string stored;
};

TEST_F(CommandLineTest, ValidatePathRewritesAndRestoresTheCurrentDirectory)
{
    const PathCase cases[] = {
        {"D:\\", true, "D:"},
        {"D:", true, "D:"},
        {"d:\\x\\", true, "d:\\x"},
        {"C:\\PICS\\", true, "C:\\PICS"},
        // Relative: stored as the directory it names now, since browsing
        // moves the current directory.
        {"..\\PICS", true, "C:\\PICS"},
        {"..", true, "C:"},
        {"\\PICS\\", true, "C:\\PICS"},
        {"\\", false, ""},
        {"", false, ""},
        {"A:\\", false, "A:"},
        {"b:\\X", false, "b:\\X"},
        {"E:\\", false, "E:"},
        {"C:\\NOPE\\", false, "C:\\NOPE"},
    };
    // Set once for the whole table: the relative cases count on every earlier call having restored
    // C:\WORK. From there ".." is the root, stored as "C:".
    dos_chdir("\\WORK");
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.given);
        // The result can be longer than the input, as "\PICS\" grows to "C:\PICS", so the buffer
        // has room for the longest path.
        char path[PATH_MAX_DOS + 1];
        snprintf(path, sizeof path, "%s", c.given.c_str());
        EXPECT_EQ(validate_path(path), c.ok);
        EXPECT_EQ(path, c.stored);
        char cwd[80] = "";
        // Drives count from A: as 0, so 2 is C:.
        EXPECT_EQ(dos_current_drive(), 2);
        dos_getcwd(0, cwd);
        EXPECT_STREQ(cwd, "WORK");
    }
}

} // namespace

namespace {

// Three keys leave three screens. The first is taken while the listing waits, with no panel active
// and a blank corner; only after the space is the left-hand count of panels at 1.
TEST_F(CommandLineTest, VesaListingWaitsForAKeyBeforeTheScreenComesUp)
{
    ASSERT_EQ(run({"-v"}, {' ', KEY_ESC, KEY_ENTER}), 0) << out;
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].active_panel(), 0);
    EXPECT_EQ(screens[0].ch(0, 0), ' ');
    EXPECT_EQ(screens[1].active_panel(), 1);
    EXPECT_EQ(out.rfind("VESA version", 0), 0u) << out;
}

} // namespace
