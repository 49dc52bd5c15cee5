// The two ports work meets the user through: the screen port is the text UI
// itself; the quiet port shows and asks nothing, notes what would have
// reached the user, and sees ESC only once its owner cancels. A hardware
// error on a file opened not to ask fails without the prompt.
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "textui/dialog.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/quiet_port.h"
#include "textui/textui_fixture.h"
#include "textui/ui_port.h"
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>

namespace {

using UiPortTest = TextUiTest;

struct Use {
    const char* name;
    std::function<void(UiPort&)> use;
    bool noted; // by the quiet port
};

const Use USES[] = {
    {"tell", [](UiPort& p) { port_tell(p, "Can't read GIF file"); }, true},
    {"ask", [](UiPort& p) { EXPECT_EQ(port_ask(p, "Keep aspect ratio?", " Yes / No/", 0), 0); },
     true},
    {"window",
     [](UiPort& p) {
         port_open_window(p, "^Resizing A.GIF", "ESC to abort");
         port_window_percent(p, 42);
         port_window_text(p, "working, please wait");
         port_close_window(p);
     },
     false},
    {"key", [](UiPort& p) { EXPECT_EQ(port_take_key(p), 0); }, false},
};

// On a thread of its own, as a worker's making runs: the screen, the
// keyboard and standard output stay as they were.
TEST_F(UiPortTest, TheQuietPortShowsAndAsksNothingAndNotesWhatWouldHave)
{
    keyboard_push('x'); // a key of the main thread's, which stays there
    std::string screen = headless_screen();
    for (const Use& u : USES) {
        SCOPED_TRACE(u.name);
        QuietPort quiet;
        start_quiet_port(quiet, nullptr);
        std::thread worker([&] { u.use(quiet.port); });
        worker.join();
        EXPECT_EQ(quiet.refused, u.noted);
        EXPECT_FALSE(quiet.port.critical_errors_ask);
        EXPECT_EQ(headless_screen(), screen);
        EXPECT_EQ(headless_take_stdout(), "");
        EXPECT_EQ(headless_waits(), 0);
    }
    ASSERT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), 'x');
}

TEST_F(UiPortTest, TheQuietPortSeesEscOnceCancelledAndKeepsThePercentage)
{
    std::atomic<bool> cancel{false};
    QuietPort quiet;
    start_quiet_port(quiet, &cancel);
    EXPECT_EQ(port_take_key(quiet.port), 0);
    cancel = true;
    EXPECT_EQ(port_take_key(quiet.port), KEY_ESC);
    port_window_percent(quiet.port, 37);
    EXPECT_EQ(quiet.percent.load(), 37);
    EXPECT_FALSE(quiet.refused) << "being cancelled is no refusal";
}

// The screen port is the text UI: its window is the dialog, its question
// choose, its key the keyboard's.
TEST_F(UiPortTest, TheScreenPortIsTheTextUi)
{
    EXPECT_TRUE(screen_port.critical_errors_ask);
    port_open_window(screen_port, "^Resizing A.GIF", "ESC to abort");
    port_window_percent(screen_port, 7);
    std::string shown = headless_screen();
    EXPECT_NE(shown.find("Resizing A.GIF"), std::string::npos);
    EXPECT_NE(shown.find("working...   7% done"), std::string::npos);
    port_close_window(screen_port);
    EXPECT_EQ(headless_screen().find("Resizing"), std::string::npos);
    keyboard_push('q');
    EXPECT_EQ(port_take_key(screen_port), 'q');
    EXPECT_EQ(port_take_key(screen_port), 0);
}

// A hardware error on a file opened with DOS_OPEN_NO_INT24 fails at once:
// the prompt is not shown, the handler not asked, its flag not set.
TEST_F(UiPortTest, AHardwareErrorOnAFileThatMustNotAskFailsWithoutThePrompt)
{
    write_file("data.bin", "abc");
    install_text_error_handler();
    critical_error_flag = 0;
    std::string screen = headless_screen();
    uint16_t handle = 0;
    ASSERT_EQ(dos_extended_open("C:\\DATA.BIN", DOS_OPEN_READ | DOS_OPEN_NO_INT24, &handle),
              DOS_OK);
    dos_inject_fault(DosFault{"data.bin", DosOp::READ, EIO});
    char buffer[3];
    uint16_t done = 0;
    EXPECT_EQ(dos_read(handle, buffer, 3, &done), DOSERR_FAIL_ON_INT24);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(headless_screen(), screen);
    EXPECT_EQ(critical_error_flag, 0);
    EXPECT_EQ(dos_faults_left(), 0);
    dos_close(handle);
}

} // namespace
