/*
 * Makes a disk read fail and checks what the installed critical error handler does about it. The
 * fixture opens a file and plants a read fault; the text handler then asks through a prompt
 * answered from a key list, while the graphics handler fails the call without asking. Both leave a
 * flag that take_critical_error reads and clears.
 */
#include "host/headless.h"
#include "platform/dos.h"
#include "support/machine.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cerrno>

namespace {

class CriticalErrorTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // The flag is global, so an earlier test could have left it set.
        critical_error_flag = 0;
        write_file("data.bin", "abc");
        ASSERT_EQ(dos_open("C:\\DATA.BIN", DOS_OPEN_READ, &handle), DOS_OK);
        dos_inject_fault(DosFault{"data.bin", DosOp::READ, EIO});
    }
    uint16_t handle = 0;
};

// data is what the caller should receive: an ignored error reports success with no bytes, and a
// retry delivers the file's contents.
struct PromptCase {
    std::vector<int> keys;
    bool call_ok;
    std::string data;
    bool flag;
};

TEST_F(CriticalErrorTest, TextModeAsksAndActsOnTheAnswer)
{
    // The last case shows that the bar stops at the top: two KEY_UP leave it on Ignore, and
    // KEY_DOWN then reaches Retry. If it wrapped round, the same keys would end on Fail.
    const PromptCase cases[] = {
        {{KEY_ENTER}, true, "", false},                     // Ignore
        {{KEY_DOWN, KEY_ENTER}, true, "abc", false},        // Retry: the read is made again
        {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, false, "", true}, // Fail
        {{KEY_DOWN, KEY_ESC}, false, "", true},             // ESC counts as Fail
        {{KEY_UP, KEY_UP, KEY_DOWN, KEY_ENTER}, true, "abc", false},
    };
    start_text_ui();
    install_text_error_handler();
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // The first pass still has the fault from SetUp, and a second one beside it could make the
        // retry fail too.
        dos_clear_faults();
        dos_inject_fault(DosFault{"data.bin", DosOp::READ, EIO});
        uint32_t position = 0;
        // A successful retry moves the file position to the end, so each case starts again from 0.
        dos_seek(handle, 0, DOS_SEEK_SET, &position);
        size_t next = 0;
        std::string prompt;
        headless_on_wait([&] {
            // The prompt is captured at the first wait, before a key has moved the bar or closed
            // it.
            if (next == 0) {
                prompt = headless_text(31, 11, 16, 5);
            }
            if (next < c.keys.size()) {
                headless_key(c.keys[next++]);
            }
        });
        char buffer[8] = {};
        uint16_t done = 0;
        int result = dos_read(handle, buffer, 3, &done);
        EXPECT_EQ(result == DOS_OK, c.call_ok);
        // The buffer is looked at only after success; for Ignore this also requires done to be 0.
        EXPECT_EQ(std::string(buffer, c.call_ok ? done : 0), c.data);
        // A prompt that closed early would leave keys unused and next too small.
        EXPECT_EQ(next, c.keys.size());
        EXPECT_EQ(prompt, "┌Hardware error┐\n"
                          "│    Ignore    │\n"
                          "│    Retry     │\n"
                          "│    Fail      │\n"
                          "└──────────────┘");
        EXPECT_EQ(take_critical_error(), c.flag);
        // The second call shows that the first one cleared the flag.
        EXPECT_FALSE(take_critical_error());
        // The prompt is gone and the screen is as it was.
        EXPECT_EQ(headless_text(31, 11, 16, 5).find("Hardware"), std::string::npos);
        EXPECT_EQ(window_depth(), 0);
    }
}

TEST_F(CriticalErrorTest, GraphicsModeFailsSilently)
{
    start_text_ui();
    install_graphics_error_handler();
    char buffer[8] = {};
    uint16_t done = 0;
    // An unchanged wait count proves that no prompt asked for a key.
    int waits = headless_waits();
    EXPECT_NE(dos_read(handle, buffer, 3, &done), DOS_OK);
    EXPECT_EQ(headless_waits(), waits);
    EXPECT_TRUE(take_critical_error());
    EXPECT_FALSE(take_critical_error());
}

TEST(DosHandlersTest, InstallersPointTheVectorsAtTheHandlers)
{
    install_text_error_handler();
    EXPECT_EQ(dos_get_vector(0x24), &text_error_handler);
    // Both error handlers use vector 0x24, so installing one replaces the other; break has its own
    // vector, 0x23.
    install_graphics_error_handler();
    EXPECT_EQ(dos_get_vector(0x24), &graphics_error_handler);
    install_break_handler();
    EXPECT_EQ(dos_get_vector(0x23), &break_handler);
}

} // namespace
