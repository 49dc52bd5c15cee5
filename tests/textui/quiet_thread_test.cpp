// A thread that makes pictures ahead of their turn leaves the screen, the
// keyboard and the critical-error prompt to the main thread: what would
// reach them is refused and noted, and the main thread's state is as it was.
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/quiet_thread.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/textui_fixture.h"
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

namespace {

class QuietThreadTest : public TextUiTest {
  protected:
    // Runs `use` on a new quiet thread; whether it was refused there.
    bool refused_on_quiet_thread(const std::function<void()>& use)
    {
        bool refused = false;
        std::thread worker([&] {
            begin_quiet_thread(&cancel, 4);
            use();
            refused = take_quiet_refusal();
        });
        worker.join();
        return refused;
    }
    std::atomic<bool> cancel{false};
};

TEST_F(QuietThreadTest, ScreenAndKeyboardUsesAreRefused)
{
    struct Use {
        const char* name;
        std::function<void()> use;
        bool refused;
    };
    const Use uses[] = {
        {"message box", [] { message_box("Can't read GIF file"); }, true},
        {"question", [] { EXPECT_EQ(choose("Keep aspect ratio?", " Yes / No/", 0), 0); }, true},
        {"standard output", [] { dos_printf("trace\n"); }, true},
        {"key read", [] { EXPECT_EQ(read_key(), KEY_ESC); }, true},
        {"look at the keys", [] { EXPECT_FALSE(key_waiting()); }, false},
    };
    keyboard_push('x'); // a key of the main thread's, which stays there
    std::string screen = headless_screen();
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        EXPECT_EQ(refused_on_quiet_thread(u.use), u.refused);
        EXPECT_EQ(headless_screen(), screen);
        EXPECT_EQ(headless_take_stdout(), "");
        EXPECT_EQ(headless_waits(), 0);
    }
    EXPECT_FALSE(refuse_on_quiet_thread()) << "the main thread is never quiet";
    EXPECT_EQ(quiet_sharing(), 1);
    ASSERT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), 'x');
}

// Stopping the thread looks like ESC to its key polls, and is no refusal.
TEST_F(QuietThreadTest, ACancelledThreadSeesEsc)
{
    cancel = true;
    bool refused = refused_on_quiet_thread([] {
        EXPECT_TRUE(key_waiting());
        EXPECT_EQ(read_key(), KEY_ESC);
        EXPECT_EQ(quiet_sharing(), 4);
    });
    EXPECT_FALSE(refused);
}

// A hardware error fails at once: the prompt is not shown, the handler not
// asked, and the main thread's critical-error flag stays as it was.
TEST_F(QuietThreadTest, AHardwareErrorFailsWithoutThePrompt)
{
    write_file("data.bin", "abc");
    uint16_t handle = 0;
    ASSERT_EQ(dos_open("C:\\DATA.BIN", DOS_OPEN_READ, &handle), DOS_OK);
    install_text_error_handler();
    critical_error_flag = 0;
    dos_inject_fault(DosFault{"data.bin", DosOp::READ, EIO});
    std::string screen = headless_screen();
    bool refused = refused_on_quiet_thread([&] {
        char buffer[3];
        uint16_t done = 0;
        EXPECT_NE(dos_read(handle, buffer, 3, &done), DOS_OK);
        EXPECT_FALSE(take_critical_error());
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(headless_screen(), screen);
    EXPECT_EQ(critical_error_flag, 0);
    EXPECT_EQ(dos_faults_left(), 0);
    dos_close(handle);
}

} // namespace
