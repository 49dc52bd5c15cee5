/*
 * Checks what the program sets up at its start, what it restores at its end and how it stops when
 * it cannot start. The tests call parse_command_line() directly with their own argv and answer its
 * waits through a callback, which can look at globals while the program is still running. The
 * fixture first moves to \WORK and installs a recognisable critical error handler, so that
 * restoring them can be told from leaving defaults. A fatal start shows up as a HeadlessExit
 * exception.
 */
#include "host/headless.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <fstream>
#include <iterator>

namespace {

const char* const BANNER = "Thank you for using Vimbral v1.0\n";

// Does nothing; its address is what the tests look for in vector 0x24.
int sentinel_handler()
{
    return 0;
}

class StartupTest : public ShellTest {
  protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        make_dir("work");
        make_dir("other");
        dos_chdir("\\WORK");
        dos_set_vector(0x24, sentinel_handler);
    }
    // The directory comes back without drive and leading backslash, so C:\WORK reads as "WORK".
    std::string cwd() const
    {
        char dir[80] = "";
        dos_getcwd(0, dir);
        return dir;
    }
};

TEST_F(StartupTest, ShutdownPutsEverythingBackAndPrintsTheBanner)
{
    std::string seen_start_dir, seen_name;
    InterruptHandler during = nullptr, break_vector = nullptr;
    headless_on_wait([&] {
        // Acts on the first wait alone, while seen_start_dir is still empty. The handlers and the
        // start directory are copied now because shutdown changes some of them before the checks
        // run.
        if (seen_start_dir.empty()) {
            seen_start_dir = start_dir;
            seen_name = start_dir_name;
            during = dos_get_vector(0x24);
            break_vector = dos_get_vector(0x23);
            dos_chdir("\\OTHER"); // as the PIC panel does
            headless_keys({KEY_ESC, KEY_ENTER});
        }
    });
    std::vector<char*> argv{const_cast<char*>(PROGRAM), nullptr};
    EXPECT_EQ(parse_command_line(1, argv.data()), 0);
    EXPECT_EQ(seen_start_dir, "C:\\WORK");
    EXPECT_EQ(seen_name, "WORK");
    EXPECT_EQ(during, &text_error_handler);
    EXPECT_EQ(break_vector, &break_handler);

    EXPECT_EQ(headless_take_stdout(), BANNER);
    EXPECT_EQ(cwd(), "WORK");
    // Drives count from 0 for A:, so 2 is C:.
    EXPECT_EQ(dos_current_drive(), 2);
    EXPECT_EQ(dos_get_vector(0x24), &sentinel_handler);
    // Unlike the critical error vector above, the break vector is not put back: it still holds the
    // program's handler after the end.
    EXPECT_EQ(dos_get_vector(0x23), &break_handler);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(video.bios_mode, 3);
    EXPECT_EQ(video.cursor_shape, 0x0707);
    EXPECT_TRUE(screen_ready);
    EXPECT_EQ(std::string(program_dir), "C:\\VIMBRAL");
    EXPECT_EQ(std::string(open_group_name), "");
}

TEST_F(StartupTest, PixelBlockIsAParagraphBlockOf60000Bytes)
{
    uint16_t seg = 0;
    uint8_t* bytes = nullptr;
    headless_on_wait([&] {
        // The block is looked at during the run, on the first wait; a null bytes marks that this
        // has not happened yet.
        if (!bytes) {
            seg = pixel_block_seg;
            bytes = pixel_block;
            EXPECT_EQ(reinterpret_cast<uint8_t*>(pixel_words), pixel_block);
            headless_keys({KEY_ESC, KEY_ENTER});
        }
    });
    std::vector<char*> argv{const_cast<char*>(PROGRAM), nullptr};
    ASSERT_EQ(parse_command_line(1, argv.data()), 0);
    // The pointer equals offset 0 of its segment, so the block starts on a 16-byte boundary and
    // the segment alone is enough to address it.
    EXPECT_EQ(bytes, far_ptr(seg));
    EXPECT_GE(seg, FAR_HEAP_FIRST_SEG);
    // Compared as linear addresses: the end of the block must not pass the end of the far heap.
    EXPECT_LE(linear(seg, 0) + PIXEL_BLOCK_SIZE, uint32_t(FAR_HEAP_END_SEG) * 16);
}

// A heap of 0 leaves the far heap at its normal size.
struct FatalCase {
    std::string program;
    uint32_t heap;
    std::string message;
};

TEST_F(StartupTest, StartupFailuresAreFatal)
{
    // With 78 letters the last backslash is at index 3 + 78 = 81, one too far. Both heap limits
    // are below the 60000 bytes the pixel block has to hold.
    const FatalCase cases[] = {
        {"C:\\" + std::string(78, 'A') + "\\VIMBRAL.EXE", 0,
         "The starting path of Vimbral is too long!\n"},
        {PROGRAM, 20000, "Not enough free memory\n"},
        {PROGRAM, 50000, "Not enough free memory\n"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.message + std::to_string(c.heap));
        // Drops the blocks and the heap limit of the case before.
        reset_memory();
        if (c.heap) {
            limit_far_heap(c.heap);
        }
        std::string program = c.program;
        std::vector<char*> argv{program.data(), nullptr};
        // Starts at 0 so that a run which returns normally fails the check for exit code 1.
        int code = 0;
        try {
            parse_command_line(1, argv.data());
        } catch (const HeadlessExit& exit) {
            code = exit.code;
        }
        EXPECT_EQ(code, 1);
        // The whole output is compared, so a fatal start must not print the closing banner either.
        EXPECT_EQ(headless_take_stdout(), c.message);
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(video.cursor_shape, 0x0707);
        // Nothing else is undone: the directory stays where it was.
        EXPECT_EQ(cwd(), "WORK");
    }
}

TEST_F(StartupTest, ProgramDirectoryOfEightyCharacters)
{
    // The last backslash at position 80 is still accepted, and the whole
    // directory before it is kept.
    std::string dir = "C:\\" + std::string(77, 'A');
    // The index of the last backslash is 3 + 77 = 80.
    std::string program = dir + "\\V.EXE";
    std::vector<char*> argv{program.data(), nullptr};
    headless_on_wait([] { headless_keys({KEY_ESC, KEY_ENTER}); });
    ASSERT_EQ(parse_command_line(1, argv.data()), 0);
    EXPECT_EQ(std::string(program_dir), dir);
    // The group path starts out as the program's directory.
    EXPECT_EQ(std::string(group_path), dir);
}

TEST_F(StartupTest, ProgramAtTheRootOfC)
{
    std::string program = "C:\\VIMBRAL.EXE";
    std::vector<char*> argv{program.data(), nullptr};
    // The first F10 opens the setup dialog and the second saves it, which writes the defaults to
    // the root.
    headless_on_wait([] { headless_keys({KEY_F10, KEY_F10, KEY_ESC, KEY_ENTER}); });
    ASSERT_EQ(parse_command_line(1, argv.data()), 0);
    // The path is cut at its last backslash, so nothing but the drive remains.
    EXPECT_EQ(std::string(program_dir), "C:");
    EXPECT_EQ(std::string(group_path), "C:");
    EXPECT_EQ(std::string(output_path), "C:");
    EXPECT_EQ(read_file("setup.vl"), std::string("\1\1\1\2\1\1\1", 7));
}

TEST(ExitBannerTest, ProgramFileHoldsItOnlyScrambled)
{
    std::ifstream in(VIMBRAL_BINARY, std::ios::binary);
    // Without this check an unreadable file would give an empty image, in which the search for the
    // plain text succeeds for the wrong reason.
    ASSERT_TRUE(in);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(image.find("Thank you for using"), std::string::npos);
    std::string scrambled = "Thank you for using";
    for (char& c : scrambled) {
        // Each byte is XORed with 0xAA; 'T', 0x54, becomes 0xFE.
        c = char(c ^ 0xAA);
    }
    EXPECT_NE(image.find(scrambled), std::string::npos);
}

} // namespace
